/*
 * Paints a label's text itself when it holds a full-width colon that the font lacks.
 */
#include "editor/CaptionLabel.h"

#include <QPainter>

namespace ferrowind {

void CaptionLabel::paintEvent(QPaintEvent* event) {
  constexpr QChar kFullWidthColon(0xFF1A);
  const QFontMetrics metrics(font());
  if (!text().contains(kFullWidthColon) || metrics.inFont(kFullWidthColon)) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  // Replaced in a copy, since calling setText() while painting would ask for another repaint.
  const QString shown = QString(text()).replace(kFullWidthColon, QStringLiteral(": "));
  painter.drawText(contentsRect(), int(alignment()), shown);
}

}  // namespace ferrowind
