/*
 * A horizontal slider that sees left presses before QSlider does. With jumping on, a press off the
 * handle first sets the value under the pointer, so the base class then meets the handle there and
 * can drag it on. handleCentreFor runs the same geometry the other way, from value to pixel.
 */
#include "preview/SkinTrackBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace ferrowind {

SkinTrackBar::SkinTrackBar(bool jumpWhenClick, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_jumpWhenClick(jumpWhenClick) {
  // QSlider pages by this step on a groove press, so zero leaves the value alone.
  setPageStep(0);
  setSingleStep(1);
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(QStringLiteral(
      "QSlider::groove:horizontal{height:4px;background:#131820;border-radius:2px;}"
      "QSlider::groove:horizontal:disabled{background:#262C36;}"
      "QSlider::handle:horizontal{width:12px;margin:-5px 0;border-radius:6px;background:#2EC4B6;}"
      "QSlider::handle:horizontal:disabled{background:#5A6370;}"));
}

int SkinTrackBar::handleCentreFor(int value) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // The handle's left edge travels this far: groove 291 and handle 12 give 279, so over 0 to 279
  // value 100 has its centre 106 from the groove's start.
  const int span = groove.width() - handle.width();
  return groove.x() + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span) + handle.width() / 2;
}

void SkinTrackBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_leftHeld = true;
  if (m_jumpWhenClick && event->button() == Qt::LeftButton) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (!handle.contains(event->position().toPoint())) {
      const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
      const int span = groove.width() - handle.width();
      const int x = int(event->position().x()) - groove.x() - handle.width() / 2;
      setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span));
    }
  }
  QSlider::mousePressEvent(event);
}

void SkinTrackBar::mouseReleaseEvent(QMouseEvent* event) {
  // The drag ends and the held flag clears before listeners run.
  QSlider::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  m_leftHeld = false;
  emit mouseReleased();
}

}  // namespace ferrowind
