/*
 * Draws the program's mark, a rounded gradient tile with a right-pointing triangle, and supplies
 * the icon made from it, the skin's font and the colour of disabled captions. The mark is laid out
 * in fractions of the area it is given, so one routine serves each size.
 */
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ferrowind::skin {

void drawProgramMark(QPainter& p, const QRectF& area) {
  QLinearGradient fill(area.topLeft(), area.bottomRight());
  fill.setColorAt(0, palette::kAccent);
  fill.setColorAt(1, palette::kAccentDark);
  QPainterPath tile;
  const qreal radius = area.width() * 0.22;
  tile.addRoundedRect(area, radius, radius);
  p.fillPath(tile, fill);
  QPainterPath arrow;
  // In a 100 x 100 area at the origin the corners are (37.5, 27), (73, 50) and (37.5, 73).
  arrow.moveTo(area.left() + area.width() * 0.375, area.top() + area.height() * 0.27);
  arrow.lineTo(area.left() + area.width() * 0.73, area.center().y());
  arrow.lineTo(area.left() + area.width() * 0.375, area.bottom() - area.height() * 0.27);
  arrow.closeSubpath();
  p.fillPath(arrow, palette::kText);
}

QImage programIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be cleared before the antialiased edges blend
  // into it.
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  // Size 64 gets a margin of 4 pixels; size 16 gets half a pixel, which leaves the small tile 15
  // wide.
  const qreal margin = size >= 32 ? size / 16.0 : 0.5;
  drawProgramMark(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
  return icon;
}

QFont skinFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QColor disabledCaptionColor() { return palette::kDisabled; }

}  // namespace ferrowind::skin
