#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QMouseEvent;
class QWidget;

namespace ferrowind {

// Which edges of a window a point lies on, within `margin` pixels of them.
Qt::Edges windowEdgesAt(const QSize& windowSize, const QPoint& at, int margin);

// Moves a window when its background is dragged with any button but the
// right one. Installed as an event filter on the background controls. A
// resizable window is also resized by dragging its edges, and a double click
// on its background maximises it or gives it back its size.
class WindowDragger : public QObject {
  Q_OBJECT
 public:
  static constexpr int kEdgeMargin = 5;

  explicit WindowDragger(QWidget* window);
  void watch(QWidget* background);
  void setResizable(bool resizable) { m_resizable = resizable; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool press(QWidget* background, QMouseEvent& mouse);
  void follow(QMouseEvent& mouse);

  QWidget* m_window;
  bool m_resizable = false;
  bool m_dragging = false;
  Qt::Edges m_resizeEdges;
  QPoint m_pressGlobal;
  QRect m_windowStart;
};

}  // namespace ferrowind
