/*
 * Lets the base combo paint itself, then draws a downward triangle, 8 wide and 5 high, over its
 * right end, centred vertically.
 */
#include "controls/SkinCombo.h"

#include "skin/Palette.h"

#include <QPainter>

namespace ferrowind {

void SkinCombo::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(isEnabled() ? palette::kAccent : palette::kDisabled);
  const QPointF tip(width() - 9.5, height() / 2.0 + 2.5);
  const QPointF points[] = {tip + QPointF(-4, -5), tip + QPointF(4, -5), tip};
  p.drawPolygon(points, 3);
}

}  // namespace ferrowind
