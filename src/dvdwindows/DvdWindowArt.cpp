/*
 * Paints the fixed backdrop that the DVD load windows show in a label beneath their controls.
 */
#include "dvdwindows/DvdWindowArt.h"

#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ferrowind {

QPixmap dvdWindowBackground(const QSize& size, const QString& heading, bool withBarGroove) {
  QPixmap picture(size);
  // A new pixmap has undefined contents; the fill also keeps the corners outside the rounded body
  // transparent.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area(0, 0, size.width(), size.height());
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  fill.setColorAt(0, QColor(0x2A, 0x31, 0x3C));
  fill.setColorAt(1, QColor(0x1A, 0x1F, 0x27));
  QPainterPath body;
  // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing does not
  // smear it over two rows.
  body.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
  p.fillPath(body, fill);
  p.setPen(QColor(0x45, 0x4E, 0x5C));
  p.drawPath(body);
  p.setFont(skin::skinFont(13, true));
  p.setPen(palette::kText);
  p.drawText(QRectF(14, 16, size.width() - 28, 22), Qt::AlignLeft | Qt::AlignVCenter, heading);
  if (withBarGroove) {
    QPainterPath groove;
    // Leaves 2 pixels around the progress window's bar at (26, 81), sized 301 x 9: 24 + 2 = 26 and
    // 305 - 4 = 301. Move both together.
    groove.addRoundedRect(QRectF(24, 79, 305, 13), 3, 3);
    p.fillPath(groove, QColor(0x12, 0x16, 0x1D));
  }
  return picture;
}

}  // namespace ferrowind
