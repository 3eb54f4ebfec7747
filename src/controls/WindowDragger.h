#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace ferrowind {

// Moves a window when its background is dragged with any button but the
// right one. Installed as an event filter on the background controls.
class WindowDragger : public QObject {
  Q_OBJECT
 public:
  explicit WindowDragger(QWidget* window);
  void watch(QWidget* background);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_window;
  bool m_dragging = false;
  QPoint m_pressGlobal;
  QPoint m_windowStart;
};

}  // namespace ferrowind
