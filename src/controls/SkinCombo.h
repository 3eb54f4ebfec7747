#pragma once

#include <QComboBox>

namespace ferrowind {

// A combo of the skin: the style sheet gives the box, the arrow is drawn here.
class SkinCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ferrowind
