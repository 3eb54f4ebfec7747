/*
 * Paints the backdrops of the main, about and wait windows and the picture for an empty list. Each
 * public function opens a Canvas of its size, paints back to front through that canvas's painter,
 * and ends with take(), which closes the painter. For the main window, one Growth value worked out
 * from the requested size goes to the helpers whose frames can move, and they place those frames
 * with layout::grown. The helpers leave their pen and font on the shared painter, so each step has
 * to set what it needs before it draws.
 */
#include "skin/IconArt.h"
#include "skin/Canvas.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace ferrowind::skin {

namespace {

// Lays the opaque base, so it has to come before anything else on the canvas. The corners outside
// the outline stay transparent.
void fillBody(QPainter& p, const QSize& size) {
  const QRectF area(0, 0, size.width(), size.height());
  QLinearGradient body(area.topLeft(), area.bottomLeft());
  body.setColorAt(0, palette::kBodyTop);
  body.setColorAt(1, palette::kBodyBottom);
  QPainterPath outline;
  // The half-pixel inset puts a one-pixel pen on pixel centres. Without it the antialiased border
  // would smear over two rows, and its outer half would fall off the picture.
  outline.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
  p.fillPath(outline, body);
  p.setPen(QPen(palette::kBorder, 1));
  p.drawPath(outline);
}

// A sunken well: darker fill, a shadow line at the top and a faint edge.
void drawWell(QPainter& p, const QRectF& r, const QColor& fill, qreal radius = 5) {
  QPainterPath path;
  path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.fillPath(path, fill);
  p.setPen(QPen(QColor(0, 0, 0, 90), 1));
  // drawPath also fills with the painter's current brush, so a brush left set by an earlier step
  // would cover the well's fill.
  p.drawPath(path);
  p.setPen(QPen(QColor(255, 255, 255, 14), 1));
  // The light edge lies just outside the rectangle: a well from y = 98 with height 290 ends at
  // 388, and the line fills pixel row 388. It starts and stops one radius in, to keep clear of the
  // rounded corners.
  p.drawLine(QPointF(r.left() + radius, r.bottom() + 0.5), QPointF(r.right() - radius, r.bottom() + 0.5));
}

// The point is the left end of the text's baseline, not the top of a box, so the letters stand
// above it.
void drawSectionLabel(QPainter& p, const QPointF& at, const QString& text) {
  p.setFont(skinFont(11, true));
  p.setPen(palette::kTextDim);
  p.drawText(at, text);
}

void drawTitleBar(QPainter& p, int width) {
  QLinearGradient bar(0, 0, 0, 24);
  bar.setColorAt(0, QColor(0x30, 0x3A, 0x4A));
  bar.setColorAt(1, QColor(0x26, 0x2E, 0x3B));
  QPainterPath path;
  // The rounded shape is 30 high but is cut at y = 24 by the clip path, which leaves round corners
  // at the top and a straight lower edge.
  path.addRoundedRect(QRectF(1, 1, width - 2, 30), 4, 4);
  QPainterPath clip;
  clip.addRect(QRectF(0, 0, width, 24));
  p.fillPath(path.intersected(clip), bar);
  p.setPen(QPen(QColor(0, 0, 0, 110), 1));
  p.drawLine(QPointF(1, 24.5), QPointF(width - 1, 24.5));
  // The mark, small: a rounded tile with a play arrow.
  drawProgramMark(p, QRectF(9, 4, 16, 16));
  p.setFont(skinFont(12, true));
  p.setPen(palette::kText);
  p.drawText(QRectF(32, 0, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ferrowind"));
  // Measured while the bold 12 pixel font is still set; after the next setFont the width would be
  // wrong. A name 60 pixels wide puts the second text at 32 + 60 + 8 = 100.
  const int titleWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("Ferrowind"));
  p.setFont(skinFont(11, false));
  p.setPen(palette::kTextDim);
  p.drawText(QRectF(32 + titleWidth + 8, 0, 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Video Converter"));
}

// The band follows the window's width, while the buttons on it keep their places except the
// information button, which moves right with the window.
void drawToolbarBand(QPainter& p, int width, const layout::Growth& g) {
  const QRectF band(5, 28, width - 10, 68);
  QLinearGradient fill(band.topLeft(), band.bottomLeft());
  fill.setColorAt(0, QColor(0x2B, 0x34, 0x43));
  fill.setColorAt(1, QColor(0x22, 0x2A, 0x36));
  QPainterPath path;
  path.addRoundedRect(band, 6, 6);
  p.fillPath(path, fill);
  p.setPen(QPen(QColor(255, 255, 255, 16), 1));
  p.drawLine(QPointF(band.left() + 6, band.top() + 0.5), QPointF(band.right() - 6, band.top() + 0.5));
  // Separators between the groups of buttons: DVD | files | options | info.
  p.setPen(QPen(QColor(0, 0, 0, 80), 1));
  // The information button stands at x = 829 and is anchored Right, so its separator needs the
  // same dx. The other two separators stand at the fixed left edges of Add Video (173) and Options
  // (583).
  const qreal infoGroup = 828 + g.dx;
  // Each separator is a dark column with a light one directly to its right, which reads as a
  // groove: for 173, pixel columns 172 and 173.
  for (qreal x : {173.0 - 0.5, 583.0 - 0.5, infoGroup - 0.5}) p.drawLine(QPointF(x, 40), QPointF(x, 84));
  p.setPen(QPen(QColor(255, 255, 255, 14), 1));
  for (qreal x : {173.5, 583.5, infoGroup + 0.5}) p.drawLine(QPointF(x, 40), QPointF(x, 84));
}

// The labels take only dy because both fields are anchored Down; adding dx would pull them away
// from their fields.
void drawBottomSection(QPainter& p, const layout::Growth& g) {
  drawSectionLabel(p, QPointF(22, 419 + g.dy), QStringLiteral("Profile:"));
  drawSectionLabel(p, QPointF(22, 455 + g.dy), QStringLiteral("Output:"));
  // Slots under the profile bar and the output folder field.
  drawWell(p, QRectF(layout::grown(layout::kProfileBar, g)).adjusted(-2, -2, 2, 2), QColor(0x13, 0x18, 0x1F), 4);
  // The slot shows as a two-pixel rim around the field: 97, 440, 560 x 22 becomes 95, 438, 564 x
  // 26 before growth.
  drawWell(p, QRectF(layout::grown(layout::kOutputFolder, g)).adjusted(-2, -2, 2, 2), QColor(0x13, 0x18, 0x1F), 4);
  // The convert area: a raised plate the convert button sits on.
  const QRectF plate(layout::grown(layout::kConvertArea, g));
  // The plate's top of 398 is exactly the limit in anchorOf where the bottom rows begin, and its
  // left of 730 is past the convert column's 725. It is therefore DownRight: it moves by dx and dy
  // and keeps its size.
  QLinearGradient plateFill(plate.topLeft(), plate.bottomLeft());
  plateFill.setColorAt(0, QColor(0x2C, 0x35, 0x44));
  plateFill.setColorAt(1, QColor(0x22, 0x2A, 0x36));
  QPainterPath platePath;
  platePath.addRoundedRect(plate, 7, 7);
  p.fillPath(platePath, plateFill);
  p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6, 60), 1));
  p.drawPath(platePath);
}

// Drawn for the expanded look only. At 861 wide the panel counts as spanning, so it moves down by
// dy and widens by dx.
void drawParameterPanel(QPainter& p, const layout::Growth& g) {
  // The parameter controls lay themselves out across the whole panel.
  drawWell(p, QRectF(layout::grown(layout::kParameterPanel, g)), QColor(0x1B, 0x21, 0x2B), 6);
}

}  // namespace

QSize mainBaseSize(MainLook look) {
  return QSize(layout::kWindowWidth, look == MainLook::Compact ? layout::kCompactHeight : layout::kExpandedHeight);
}

// Asking for the base size makes both growth values zero, so every area lands on its layout
// constant.
QPixmap mainBackground(MainLook look) { return mainBackground(look, mainBaseSize(look)); }

QPixmap mainBackground(MainLook look, const QSize& size) {
  const QSize base = mainBaseSize(look);
  // Growth is never negative. Compact at 1000 x 600 gives dx = 123 and dy = 84; at 800 x 600 dx is
  // 0 and the picture comes out 877 x 600, wider than asked.
  const layout::Growth g{std::max(0, size.width() - base.width()), std::max(0, size.height() - base.height())};
  const QSize drawn = base + QSize(g.dx, g.dy);
  Canvas canvas(drawn);
  QPainter& p = canvas.painter();
  fillBody(p, drawn);
  drawTitleBar(p, drawn.width());
  drawToolbarBand(p, drawn.width(), g);

  // Preview well on the left and the task list's frame on the right.
  drawWell(p, QRectF(layout::grown(layout::kPreviewArea, g)), QColor(0x12, 0x16, 0x1D), 6);
  // List and scroll strip are both anchored RightTaller, so they stay joined at any growth. At the
  // base size the union is 315, 100, 549 x 276, and the rim makes it 313, 98, 553 x 280.
  const QRectF listFrame = QRectF(layout::grown(layout::kListArea, g))
                               .united(QRectF(layout::grown(layout::kScrollStrip, g)))
                               .adjusted(-2, -2, 2, 2);
  drawWell(p, listFrame, QColor(0xE4, 0xE8, 0xEE), 4);
  drawBottomSection(p, g);
  if (look == MainLook::Expanded) drawParameterPanel(p, g);
  return canvas.take();
}

QPixmap aboutBackground(const QSize& size) {
  Canvas canvas(size);
  QPainter& p = canvas.painter();
  fillBody(p, size);
  QRadialGradient glow(QPointF(size.width() * 0.5, 40), size.width() * 0.6);
  glow.setColorAt(0, QColor(0x2E, 0xC4, 0xB6, 55));
  glow.setColorAt(1, QColor(0x2E, 0xC4, 0xB6, 0));
  // Starting one pixel in keeps the glow off the straight border lines that fillBody has already
  // drawn.
  p.fillRect(QRectF(1, 1, size.width() - 2, size.height() - 2), glow);

  drawProgramMark(p, QRectF(size.width() / 2.0 - 28, 26, 56, 56));

  p.setFont(skinFont(20, true));
  p.setPen(palette::kText);
  p.drawText(QRectF(0, 84, size.width(), 26), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Ferrowind"));
  p.setFont(skinFont(13, false));
  p.setPen(palette::kTextDim);
  // Right-aligned in a fixed box, so the word ends at x = 192 whatever the width. Only the word is
  // painted; no number goes into the picture.
  p.drawText(QRectF(80, 112, 112, 18), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Version"));
  p.setFont(skinFont(11, false));
  p.drawText(QRectF(0, 136, size.width(), 18), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Batch video converter for files and DVDs"));
  p.setPen(QPen(palette::kBorder, 1));
  p.drawLine(QPointF(40, 159.5), QPointF(size.width() - 40, 159.5));
  p.setFont(skinFont(10, false));
  p.setPen(palette::kDisabled);
  p.drawText(QRectF(0, size.height() - 34, size.width(), 18), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Copyright \u00A9 Quillbeck. All rights reserved."));
  return canvas.take();
}

// The texts adapt to the width with 14 pixel margins, but the groove is fixed and ends at x = 343,
// so a narrower size would cut it off.
QPixmap waitBackground(const QSize& size) {
  Canvas canvas(size);
  QPainter& p = canvas.painter();
  fillBody(p, size);
  p.setFont(skinFont(13, true));
  p.setPen(palette::kText);
  p.drawText(QRectF(14, 16, size.width() - 28, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Working, please wait\u2026"));
  p.setFont(skinFont(10, false));
  p.setPen(palette::kTextDim);
  p.drawText(QRectF(14, 68, size.width() - 28, 16), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("This can take a moment for large files."));
  // The groove the 331 x 10 animation strip at (11, 54) runs in.
  drawWell(p, QRectF(10, 53, 333, 12), QColor(0x12, 0x16, 0x1D), 3);
  return canvas.take();
}

QPixmap emptyListPicture(const QSize& size) {
  Canvas canvas(size);
  QPainter& p = canvas.painter();
  const QRectF area(0, 0, size.width(), size.height());
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  fill.setColorAt(0, QColor(0x1C, 0x22, 0x2C));
  fill.setColorAt(1, QColor(0x16, 0x1B, 0x23));
  QPainterPath panel;
  panel.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.fillPath(panel, fill);
  // Centred 30 pixels above the middle, near the film frame. Filling the panel path again, not a
  // rectangle, keeps the glow inside the rounded corners.
  QRadialGradient glow(area.center() - QPointF(0, 30), size.height() * 0.8);
  glow.setColorAt(0, QColor(0x2E, 0xC4, 0xB6, 34));
  glow.setColorAt(1, QColor(0x2E, 0xC4, 0xB6, 0));
  p.fillPath(panel, glow);
  // A dashed drop zone.
  QPen dash(QColor(0x2E, 0xC4, 0xB6, 90), 1.5, Qt::DashLine);
  // Dash lengths count in pen widths: at 1.5 pixels, 6 and 5 give dashes of 9 pixels and gaps of
  // 7.5.
  dash.setDashPattern({6, 5});
  p.setPen(dash);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(area.adjusted(14.5, 14.5, -14.5, -14.5), 10, 10);

  // A film frame with a plus: what the panel asks for.
  const QPointF centre(area.center().x(), area.center().y() - 34);
  // The whole drawing hangs on this centre, 34 above the middle. In an 861 x 296 picture it is
  // (430.5, 114), and the frame runs from y = 82 to 146.
  const QRectF film(centre.x() - 46, centre.y() - 32, 92, 64);
  QPainterPath filmPath;
  filmPath.addRoundedRect(film, 10, 10);
  QLinearGradient filmFill(film.topLeft(), film.bottomRight());
  filmFill.setColorAt(0, QColor(0x2C, 0x35, 0x44));
  filmFill.setColorAt(1, QColor(0x22, 0x2A, 0x36));
  p.fillPath(filmPath, filmFill);
  p.setPen(QPen(palette::kAccent, 2));
  p.drawPath(filmPath);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2E, 0xC4, 0xB6, 120));
  // Two rows of five holes, 9 wide at a pitch of 16. The last ends 9 + 64 + 9 = 82 into the 92
  // wide frame, leaving about the same margin on both sides.
  for (int i = 0; i < 5; ++i) {
    p.drawRoundedRect(QRectF(film.left() + 9 + i * 16, film.top() + 6, 9, 6), 1.5, 1.5);
    p.drawRoundedRect(QRectF(film.left() + 9 + i * 16, film.bottom() - 12, 9, 6), 1.5, 1.5);
  }
  p.setBrush(palette::kAccent);
  // Still drawn without a pen, as set for the holes. The disc overhangs the frame's lower right
  // corner and covers its outline there, so it has to follow the frame.
  p.drawEllipse(QPointF(film.right() - 2, film.bottom() - 4), 17, 17);
  QPen plus(QColor(0x12, 0x16, 0x1D), 3.2);
  plus.setCapStyle(Qt::RoundCap);
  p.setPen(plus);
  // The same point as the disc's centre above; move both together or the plus slips off the disc.
  const QPointF badge(film.right() - 2, film.bottom() - 4);
  p.drawLine(badge + QPointF(-7, 0), badge + QPointF(7, 0));
  p.drawLine(badge + QPointF(0, -7), badge + QPointF(0, 7));
  QPainterPath play;
  play.moveTo(centre.x() - 9, centre.y() - 12);
  play.lineTo(centre.x() + 12, centre.y());
  play.lineTo(centre.x() - 9, centre.y() + 12);
  play.closeSubpath();
  // fillPath ignores the thick round pen left by the plus, so the arrow keeps sharp corners.
  p.fillPath(play, palette::kText);

  p.setFont(skinFont(18, true));
  p.setPen(palette::kText);
  // The badge reaches down to centre + 45, so the headline's box at + 50 clears it by 5 pixels.
  p.drawText(QRectF(0, centre.y() + 50, size.width(), 26), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Add videos to get started"));
  p.setFont(skinFont(12, false));
  p.setPen(palette::kTextDim);
  p.drawText(QRectF(0, centre.y() + 80, size.width(), 20), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Click Add Video or Load DVD above, or drop video files here."));
  return canvas.take();
}

}  // namespace ferrowind::skin
