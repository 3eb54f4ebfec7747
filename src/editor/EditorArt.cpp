/*
 * Paints the editor's fixed artwork in code, so the window needs no image files. Each function
 * builds a transparent or filled pixmap, draws on it with the shared palette colours and returns
 * it. Pictures with several states are laid out as equal frames side by side, and a caller gets at
 * one state by its horizontal offset. Nothing is kept between calls.
 */
#include "editor/EditorArt.h"

#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ferrowind::editorart {

// Only the gradient and the outer border follow the size. The mark, the caption and the panels sit
// at fixed places that must agree with the control positions in the form.
QPixmap background(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient body(0, 0, 0, size.height());
  body.setColorAt(0, palette::kBodyTop);
  body.setColorAt(1, palette::kBodyBottom);
  p.fillRect(pixmap.rect(), body);
  p.setPen(palette::kBorder);
  // A one-pixel pen draws the right and bottom edges at x + width and y + height, so the rectangle
  // is one smaller: at 750 wide the right edge falls on column 749, the last one.
  p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  skin::drawProgramMark(p, QRectF(8, 6, 18, 18));
  p.setFont(skin::skinFont(13, true));
  p.setPen(palette::kText);
  p.drawText(QPoint(32, 20), QStringLiteral("Edit"));
  // Panels behind the panes, the time line and the tool area.
  p.setPen(palette::kBorder);
  p.setBrush(palette::kPanel);
  p.drawRoundedRect(QRectF(5.5, 86.5, 739, 236), 4, 4);
  p.drawRoundedRect(QRectF(5.5, 326.5, 739, 130), 4, 4);
  p.drawRoundedRect(QRectF(5.5, 460.5, 739, 100), 4, 4);
  p.setPen(palette::kBorder);
  p.setBrush(palette::kPanelLight);
  p.drawRect(QRect(21, 340, 714, 5));
  return pixmap;
}

QPixmap markerStrip(Marker marker) {
  QPixmap strip(48, 17);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor fills[4] = {palette::kAccent, palette::kAccent.lighter(130), palette::kAccentDark, palette::kDisabled};
  for (int frame = 0; frame < 4; ++frame) {
    const double x = frame * 12;
    QPainterPath path;
    if (marker == Marker::Start) {
      path.moveTo(x + 1, 0.5);
      path.lineTo(x + 11, 0.5);
      // The start marker is longest on its right side and the end marker on its left, so the long
      // edges face the kept span between them.
      path.lineTo(x + 11, 16.5);
      path.lineTo(x + 1, 10);
    } else {
      path.moveTo(x + 1, 0.5);
      path.lineTo(x + 11, 0.5);
      path.lineTo(x + 11, 10);
      path.lineTo(x + 1, 16.5);
    }
    path.closeSubpath();
    p.setPen(QPen(palette::kBodyBottom, 1));
    p.setBrush(fills[frame]);
    p.drawPath(path);
  }
  return strip;
}

QPixmap modeButtonFrames(const QString& caption) {
  QPixmap frames(297, 46);
  frames.fill(Qt::transparent);
  QPainter p(&frames);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor fills[3] = {palette::kPanelLight, palette::kBorder, palette::kAccentDark};
  const QColor texts[3] = {palette::kTextDim, palette::kText, palette::kText};
  for (int i = 0; i < 3; ++i) {
    // The box leaves 2.5 pixels on either side of its 99-pixel frame: frame 1 runs from 101.5 to
    // 195.5 within 99 to 198.
    const QRectF box(i * 99 + 2.5, 2.5, 94, 41);
    p.setPen(QPen(i == 2 ? palette::kAccent : palette::kBorder, 1));
    p.setBrush(fills[i]);
    p.drawRoundedRect(box, 6, 6);
    p.setFont(skin::skinFont(14, true));
    p.setPen(texts[i]);
    p.drawText(box, Qt::AlignCenter, caption);
  }
  return frames;
}

// The enum's numbers are the frame order, so Active, 2, copies from x = 198.
QPixmap modeFrame(const QPixmap& frames, ModeFrame frame) { return frames.copy(int(frame) * 99, 0, 99, 46); }

QPixmap flipGlyph(bool vertical) {
  // A bar with an arrow out of each side; the vertical glyph is the
  // horizontal one mirrored across the diagonal.
  static constexpr QLineF kHorizontal[] = {{10, 3, 10, 17}, {2, 10, 8, 10},  {5, 7, 2, 10},  {5, 13, 2, 10},
                                           {12, 10, 18, 10}, {15, 7, 18, 10}, {15, 13, 18, 10}};
  QPixmap glyph(20, 20);
  glyph.fill(Qt::transparent);
  QPainter p(&glyph);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(palette::kText, 1.5));
  for (const QLineF& line : kHorizontal) {
    // Swapping x and y turns the line (2,10)-(8,10) into (10,2)-(10,8).
    p.drawLine(vertical ? QLineF(line.y1(), line.x1(), line.y2(), line.x2()) : line);
  }
  return glyph;
}

}  // namespace ferrowind::editorart
