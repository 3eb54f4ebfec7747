/*
 * Paints the preview buttons' pictures in code. previewButtonStrip() lays four equal frames side
 * by side on a transparent pixmap, draws a rounded face in each and has drawIcon() put the glyph
 * on top. The icons are sized from the frame's box, so one drawing serves buttons of different
 * sizes. Both functions share one painter, whose pen and brush drawIcon() leaves changed.
 */
#include "preview/PreviewArt.h"

#include "skin/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace ferrowind::skin {
namespace {

void drawIcon(QPainter& painter, PreviewIcon icon, const QRectF& box, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const QPointF c = box.center();
  // The icon's half-size: a 40 x 40 button has a 39 wide box, so r is 10.92 and a Play triangle is
  // about 22 high.
  const double r = std::min(box.width(), box.height()) * 0.28;
  switch (icon) {
    case PreviewIcon::Play: {
      const QPointF points[] = {{c.x() - r * 0.7, c.y() - r}, {c.x() - r * 0.7, c.y() + r}, {c.x() + r, c.y()}};
      painter.drawPolygon(points, 3);
      break;
    }
    case PreviewIcon::Pause:
      painter.drawRect(QRectF(c.x() - r * 0.8, c.y() - r, r * 0.55, 2 * r));
      painter.drawRect(QRectF(c.x() + r * 0.25, c.y() - r, r * 0.55, 2 * r));
      break;
    case PreviewIcon::Stop:
      painter.drawRect(QRectF(c.x() - r * 0.8, c.y() - r * 0.8, r * 1.6, r * 1.6));
      break;
    case PreviewIcon::Snapshot: {
      painter.drawRoundedRect(QRectF(c.x() - r * 1.2, c.y() - r * 0.7, r * 2.4, r * 1.6), 2, 2);
      painter.drawRect(QRectF(c.x() - r * 0.4, c.y() - r * 1.0, r * 0.8, r * 0.4));
      // The lens is painted over the camera body in the panel colour, so it looks like a hole.
      painter.setBrush(palette::kPanel);
      painter.drawEllipse(c + QPointF(0, r * 0.1), r * 0.5, r * 0.5);
      break;
    }
    case PreviewIcon::MenuArrow: {
      // Sized from the width alone: a 13 wide frame has a box of 12, which makes the arrow 7.2
      // wide.
      const double a = box.width() * 0.3;
      const QPointF points[] = {{c.x() - a, c.y() - a * 0.5}, {c.x() + a, c.y() - a * 0.5}, {c.x(), c.y() + a * 0.6}};
      painter.drawPolygon(points, 3);
      break;
    }
    case PreviewIcon::Sound:
    case PreviewIcon::Muted: {
      const QPointF points[] = {{c.x() - r * 1.1, c.y() - r * 0.4}, {c.x() - r * 0.5, c.y() - r * 0.4},
                                {c.x() + r * 0.2, c.y() - r * 1.1}, {c.x() + r * 0.2, c.y() + r * 1.1},
                                {c.x() - r * 0.5, c.y() + r * 0.4}, {c.x() - r * 1.1, c.y() + r * 0.4}};
      painter.drawPolygon(points, 6);
      // The speaker body is filled without an outline; the waves or the cross need a pen and no
      // fill. The width stays at 1.5 or more so that small buttons keep visible lines.
      QPen pen(colour, std::max(1.5, r * 0.22));
      pen.setCapStyle(Qt::RoundCap);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      if (icon == PreviewIcon::Sound) {
        // Qt counts arc angles in sixteenths of a degree, so this runs from -50 to +50 degrees,
        // opening to the right of the speaker.
        painter.drawArc(QRectF(c.x() - r * 0.3, c.y() - r * 0.7, r * 1.2, r * 1.4), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(c.x() - r * 0.6, c.y() - r * 1.1, r * 1.9, r * 2.2), -50 * 16, 100 * 16);
      } else {
        painter.drawLine(QPointF(c.x() + r * 0.55, c.y() - r * 0.45), QPointF(c.x() + r * 1.25, c.y() + r * 0.45));
        painter.drawLine(QPointF(c.x() + r * 1.25, c.y() - r * 0.45), QPointF(c.x() + r * 0.55, c.y() + r * 0.45));
      }
      break;
    }
  }
}

}  // namespace

QPixmap previewButtonStrip(PreviewIcon icon, const QSize& frameSize) {
  QPixmap strip(frameSize.width() * 4, frameSize.height());
  strip.fill(Qt::transparent);
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor faces[] = {palette::kPanelLight, palette::kBorder, palette::kPanel, palette::kPanel};
  const QColor glyphs[] = {palette::kText, palette::kAccent, palette::kAccentDark, palette::kDisabled};
  for (int frame = 0; frame < 4; ++frame) {
    // The half-pixel inset centres the 1-pixel border on pixels and keeps it inside its own frame:
    // with 40 wide frames, frame 1 spans 40.5 to 79.5.
    const QRectF box(frame * frameSize.width() + 0.5, 0.5, frameSize.width() - 1.0, frameSize.height() - 1.0);
    // Set again for each frame, because drawIcon() leaves its own pen and brush behind.
    painter.setPen(QPen(palette::kBorder, 1));
    painter.setBrush(faces[frame]);
    painter.drawRoundedRect(box, 5, 5);
    drawIcon(painter, icon, box, glyphs[frame]);
  }
  return strip;
}

}  // namespace ferrowind::skin
