/*
 * Lets the label handle the pointer entering or leaving, then emits the matching signal to its
 * listeners.
 */
#include "controls/TVelImage.h"

namespace ferrowind {

TVelImage::TVelImage(QWidget* parent) : QLabel(parent) {}

void TVelImage::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  emit mouseEnter();
}

void TVelImage::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  emit mouseLeave();
}

}  // namespace ferrowind
