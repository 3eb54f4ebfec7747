/*
 * Draws the pictures a task list row is put together from: the card behind it, the check box, the
 * edit marks and the progress fill. Each function paints a new pixmap from its arguments alone and
 * keeps nothing. The row look switches neutral or blue tones to teal for the current row.
 * Coordinates are plain pixels tied to the size constants in the header, so changing a size means
 * revisiting the numbers here.
 */
#include "skin/Canvas.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ferrowind::skin {

namespace {

// Row texts are dark on these light cards; the progress groove at the bottom
// is dark so that the white progress text reads on it.
constexpr QRectF kProgressGroove(1, 96, 525, 18);

}  // namespace

QPixmap rowBackground(RowLook look) {
  // Needs no transparent clearing, because the gradient below is opaque and covers the full
  // picture.
  QPixmap picture(kRowSize);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const bool current = look == RowLook::Current;
  const QRectF area(0, 0, kRowSize.width(), kRowSize.height());
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  fill.setColorAt(0, current ? QColor(0xE2, 0xF6, 0xF3) : QColor(0xFA, 0xFB, 0xFC));
  fill.setColorAt(1, current ? QColor(0xCF, 0xEE, 0xEA) : QColor(0xEE, 0xF1, 0xF5));
  p.fillRect(area, fill);
  // Heading band.
  p.fillRect(QRectF(0, 0, area.width(), 35), current ? QColor(0x2E, 0xC4, 0xB6, 40) : QColor(0x14, 0x5F, 0x99, 12));
  p.setPen(QPen(current ? QColor(0x2E, 0xC4, 0xB6, 90) : QColor(0xD5, 0xDB, 0xE3), 1));
  // The half pixel puts the one-pixel line on a single row; at a whole y antialiasing would spread
  // it over two.
  p.drawLine(QPointF(0, 35.5), QPointF(area.width(), 35.5));
  // Column divider between source and destination.
  p.setPen(QPen(current ? QColor(0x1B, 0x8F, 0x85, 70) : QColor(0xD5, 0xDB, 0xE3), 1));
  // Runs from 41 to 90, between the heading line at 35.5 and the groove's top at 96.
  p.drawLine(QPointF(316.5, 41), QPointF(316.5, 90));
  // Progress groove.
  QPainterPath groove;
  groove.addRoundedRect(kProgressGroove, 4, 4);
  p.fillPath(groove, QColor(0x2A, 0x33, 0x40));
  p.setPen(QPen(QColor(0, 0, 0, 60), 1));
  p.drawPath(groove);
  // Separation from the next row, and the current row's accent edge.
  p.setPen(QPen(QColor(0xC4, 0xCC, 0xD6), 1));
  p.drawLine(QPointF(0, area.height() - 0.5), QPointF(area.width(), area.height() - 0.5));
  // Painted last so that it lies over the heading band and its line. It is 95 high and so ends
  // just above the progress groove.
  if (current) p.fillRect(QRectF(0, 0, 3, 95), palette::kAccent);
  return picture;
}

QPixmap checkBoxPicture(bool checked, RowLook look) {
  Canvas canvas(kCheckBoxSize);
  QPainter& p = canvas.painter();
  // A 21-pixel box centred in the 36-pixel picture. The margin holds the current row's halo, whose
  // outer edge runs from 3.5 to 32.5.
  const QRectF box(7.5, 7.5, 21, 21);
  QPainterPath path;
  path.addRoundedRect(box, 5, 5);
  if (checked) {
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(0x35, 0xCF, 0xC0));
    fill.setColorAt(1, palette::kAccentDark);
    p.fillPath(path, fill);
    p.setPen(QPen(QColor(0x15, 0x77, 0x6F), 1));
    p.drawPath(path);
    QPen tick(Qt::white, 2.6);
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    p.setPen(tick);
    QPainterPath mark;
    // The tick runs through (12.5, 18.5), (16.5, 23) and (24, 13.5).
    mark.moveTo(box.left() + 5, box.center().y() + 0.5);
    mark.lineTo(box.left() + 9, box.bottom() - 5.5);
    mark.lineTo(box.right() - 4.5, box.top() + 6);
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
  } else {
    p.fillPath(path, Qt::white);
    // Only the empty box changes its outline with the row look; a checked box looks the same in
    // both apart from the halo.
    p.setPen(QPen(look == RowLook::Current ? palette::kAccentDark : QColor(0x9A, 0xA7, 0xB8), 1.5));
    p.drawPath(path);
  }
  if (look == RowLook::Current) {
    // The halo goes around checked and empty boxes alike.
    p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6, 70), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(-2.5, -2.5, 2.5, 2.5), 7, 7);
  }
  // Must come last: take() ends the painter that p refers to, so nothing can be drawn through p
  // afterwards.
  return canvas.take();
}

QPixmap editMarkPicture(EditMark mark, RowLook look) {
  Canvas canvas(kEditMarkSize);
  QPainter& p = canvas.painter();
  const QColor colour = look == RowLook::Current ? palette::kAccentDark : QColor(0x14, 0x5F, 0x99);
  const QRectF badge(1, 3, 22, 22);
  p.setPen(Qt::NoPen);
  // The badge reuses the line colour at low opacity, so both follow the row look together.
  p.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 36));
  p.drawRoundedRect(badge, 5, 5);
  QPen pen(colour, 1.8);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (mark == EditMark::Crop) {
    // Two crossing crop corners.
    p.drawPolyline(QPolygonF({QPointF(8, 6), QPointF(8, 18), QPointF(20, 18)}));
    // The corners cross at (8, 10) and (16, 18), enclosing an 8-pixel square as the crop area.
    p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(16, 10), QPointF(16, 22)}));
  } else {
    // A wand with a sparkle.
    p.drawLine(QPointF(5, 22), QPointF(15, 12));
    p.setBrush(colour);
    // The wand needed the pen; the sparkle and dots are solid shapes, so pen and brush swap roles
    // here.
    p.setPen(Qt::NoPen);
    QPainterPath star;
    const QPointF c(17, 9);
    star.moveTo(c.x(), c.y() - 5);
    // Using the centre as the control point bends each side inwards, giving a four-pointed star
    // with tips 5 pixels from (17, 9). The last curve returns to the start and closes it.
    star.quadTo(c, QPointF(c.x() + 5, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() + 5));
    star.quadTo(c, QPointF(c.x() - 5, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() - 5));
    p.drawPath(star);
    p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
    p.drawEllipse(QPointF(20, 17), 1.1, 1.1);
  }
  return canvas.take();
}

QPixmap progressPicture(ProgressLook look) {
  // Drawn stretched, so only the vertical shading matters.
  const QSize size(64, 14);
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  // The gradient has no horizontal part, so all columns are equal and stretching the picture
  // sideways to any bar length leaves no visible distortion.
  QLinearGradient fill(0, 0, 0, size.height());
  if (look == ProgressLook::Finished) {
    fill.setColorAt(0, QColor(0x7E, 0xE0, 0x8A));
    fill.setColorAt(0.5, QColor(0x3F, 0xB9, 0x5A));
    fill.setColorAt(1, QColor(0x2A, 0x8F, 0x43));
  } else {
    fill.setColorAt(0, QColor(0x6F, 0xE6, 0xDA));
    fill.setColorAt(0.5, palette::kAccent);
    fill.setColorAt(1, palette::kAccentDark);
  }
  p.fillRect(QRect(QPoint(0, 0), size), fill);
  // A translucent highlight over the top row; it has to follow the opaque fill, which would
  // otherwise hide it.
  p.fillRect(QRect(0, 0, size.width(), 1), QColor(255, 255, 255, 90));
  return picture;
}

}  // namespace ferrowind::skin
