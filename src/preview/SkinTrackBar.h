#pragma once

#include <QSlider>

namespace ferrowind {

// The skinned horizontal track bar. With jumpWhenClick a left click on the
// groove moves the handle there; without it a click on the groove does
// nothing and only the handle can be dragged.
class SkinTrackBar : public QSlider {
  Q_OBJECT
 public:
  SkinTrackBar(bool jumpWhenClick, QWidget* parent = nullptr);

  bool JumpWhenClick() const { return m_jumpWhenClick; }
  // The left mouse button went down on the bar and is still held.
  bool leftButtonHeld() const { return m_leftHeld; }
  // The x position (in the bar) of the handle's centre for a value.
  int handleCentreFor(int value) const;

 signals:
  void mouseReleased();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool m_jumpWhenClick;
  bool m_leftHeld = false;
};

}  // namespace ferrowind
