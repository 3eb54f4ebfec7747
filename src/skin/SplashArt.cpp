/*
 * Paints the splash picture back to front on a canvas of the requested size and hands it over as a
 * pixmap. Later steps cover earlier ones, so the order of drawing is the order of layers: body,
 * glow, border, mark, perforations, text. The mark is centred on the height, while the text lines
 * sit at fixed pixel positions.
 */
#include "skin/Canvas.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ferrowind::skin {

QPixmap splashPicture(const QSize& size) {
  Canvas canvas(size);
  QPainter& p = canvas.painter();
  const QRectF area(0, 0, size.width(), size.height());

  QLinearGradient body(area.topLeft(), area.bottomLeft());
  body.setColorAt(0, palette::kBodyTop);
  body.setColorAt(1, palette::kBodyBottom);
  QPainterPath outline;
  // The half-pixel inset puts the 1-pixel border drawn along this path on whole pixels, so it
  // stays sharp and inside the picture.
  outline.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
  p.fillPath(outline, body);
  QRadialGradient glow(QPointF(area.width() * 0.18, area.height() * 0.5), area.height() * 0.9);
  glow.setColorAt(0, QColor(0x2E, 0xC4, 0xB6, 70));
  glow.setColorAt(1, QColor(0x2E, 0xC4, 0xB6, 0));
  // Filling the same outline keeps the glow out of the transparent rounded corners.
  p.fillPath(outline, glow);
  p.setPen(QPen(palette::kBorder, 1));
  p.drawPath(outline);

  // The mark, with film perforations down both sides.
  const QRectF mark(34, size.height() / 2.0 - 36, 72, 72);
  drawProgramMark(p, mark);
  // The border pen is still set here and would otherwise outline each perforation.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x17, 0x1C, 0x25, 160));
  for (int i = 0; i < 4; ++i) {
    // Steps of 15 put the four holes 9, 24, 39 and 54 below the mark's top; the last one ends at
    // 62 of its 72 pixels.
    p.drawRoundedRect(QRectF(mark.left() + 8, mark.top() + 9 + i * 15, 7, 8), 2, 2);
    p.drawRoundedRect(QRectF(mark.right() - 15, mark.top() + 9 + i * 15, 7, 8), 2, 2);
  }

  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(38);
  title.setBold(true);
  p.setFont(title);
  p.setPen(palette::kText);
  p.drawText(QRectF(126, 34, size.width() - 140, 48), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Ferrowind"));
  QFont subtitle(QStringLiteral("DejaVu Sans"));
  subtitle.setPixelSize(15);
  p.setFont(subtitle);
  p.setPen(palette::kTextDim);
  p.drawText(QRectF(128, 84, size.width() - 140, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Batch video converter"));
  p.setPen(palette::kAccent);
  p.drawText(QRectF(128, 108, size.width() - 140, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Version 6.1"));
  return canvas.take();
}

}  // namespace ferrowind::skin
