/*
 * Paints a bar whose fill is the widget's own width, never below zero, and lets mouse events pass
 * to what lies beneath.
 */
#include "preview/SkinGauge.h"

#include "skin/Palette.h"

#include <QPainter>

namespace ferrowind {

SkinGauge::SkinGauge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void SkinGauge::setFillWidth(int pixels) { resize(std::max(0, pixels), height()); }

void SkinGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette::kAccent);
}

}  // namespace ferrowind
