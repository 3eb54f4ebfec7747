/*
 * Filters the mouse events of the watched backgrounds and turns a drag into a move of the window.
 * A press first offers the move to the window system; if that is refused, the start positions are
 * stored and later moves and the release are handled here.
 */
#include "controls/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ferrowind {

WindowDragger::WindowDragger(QWidget* window) : QObject(window), m_window(window) {}

void WindowDragger::watch(QWidget* background) { background->installEventFilter(this); }

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) break;
      // The window manager moves the window itself where it can; otherwise the
      // window follows the pointer.
      QWindow* handle = m_window->windowHandle();
      // The handle is null until the window has a native one. On success m_dragging stays false,
      // so later events pass through.
      if (handle && handle->startSystemMove()) return true;
      m_dragging = true;
      m_pressGlobal = mouse->globalPosition().toPoint();
      m_windowStart = m_window->pos();
      return true;
    }
    case QEvent::MouseMove: {
      if (!m_dragging) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Measured from the press, so rounding does not add up: a window at (100,80) dragged by
      // (20,10) goes to (120,90).
      m_window->move(m_windowStart + mouse->globalPosition().toPoint() - m_pressGlobal);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!m_dragging) break;
      m_dragging = false;
      return true;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ferrowind
