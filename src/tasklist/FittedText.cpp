/*
 * Shrinks a font until the text fits, then elides what is still too wide.
 */
#include "tasklist/FittedText.h"

#include <QFontMetrics>

namespace ferrowind {

FittedText fitText(const QFont& font, const QString& text, int room) {
  FittedText fitted{font, text};
  // A room of 0 or less means no limit, so font and text come back unchanged.
  if (room <= 0) return fitted;
  while (QFontMetrics(fitted.font).horizontalAdvance(text) > room &&
         fitted.font.pointSizeF() - 0.5 >= kSmallestFittedPointSize) {
    fitted.font.setPointSizeF(fitted.font.pointSizeF() - 0.5);
  }
  fitted.text = QFontMetrics(fitted.font).elidedText(text, Qt::ElideRight, room);
  return fitted;
}

}  // namespace ferrowind
