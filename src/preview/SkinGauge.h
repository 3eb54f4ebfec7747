#pragma once

#include <QWidget>

namespace ferrowind {

// A gauge whose own width is its fill: the owner sets the width in pixels.
class SkinGauge : public QWidget {
  Q_OBJECT
 public:
  explicit SkinGauge(QWidget* parent = nullptr);
  void setFillWidth(int pixels);
  int fillWidth() const { return width(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ferrowind
