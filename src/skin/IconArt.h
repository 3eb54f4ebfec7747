#pragma once

#include "skin/MainLayout.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace ferrowind::skin {

// Line icons of the skin, drawn into `box` (square works best) in one colour.
void drawToolIcon(QPainter& painter, layout::ToolIcon icon, const QRectF& box, const QColor& color);
void drawChevron(QPainter& painter, const QPointF& centre, qreal halfWidth, bool pointsDown, const QColor& color,
                 qreal penWidth);
void drawCross(QPainter& painter, const QPointF& centre, qreal half, const QColor& color, qreal penWidth);

}  // namespace ferrowind::skin
