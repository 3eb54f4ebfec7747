#pragma once

#include <QLabel>

namespace ferrowind {

// An image control that reports the pointer entering and leaving it.
class TVelImage : public QLabel {
  Q_OBJECT
 public:
  explicit TVelImage(QWidget* parent = nullptr);

 signals:
  void mouseEnter();
  void mouseLeave();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace ferrowind
