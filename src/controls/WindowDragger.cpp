/*
 * Filters the mouse events of the watched background widgets and turns them into moves, resizes
 * and maximising of one window. A press first offers the gesture to the window manager; if that
 * declines, the starting pointer position and geometry are stored and each later move is applied
 * to them until the release. While no button is down, moves only update the cursor of a resizable
 * window.
 */
#include "controls/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ferrowind {

// With a width of 400 and a margin of 5, x from 0 to 4 is the left edge and x from 395 the right
// one. A point in a corner gets two edges, which makes a diagonal resize.
Qt::Edges windowEdgesAt(const QSize& windowSize, const QPoint& at, int margin) {
  Qt::Edges edges;
  if (at.x() < margin) edges |= Qt::LeftEdge;
  if (at.x() >= windowSize.width() - margin) edges |= Qt::RightEdge;
  if (at.y() < margin) edges |= Qt::TopEdge;
  if (at.y() >= windowSize.height() - margin) edges |= Qt::BottomEdge;
  return edges;
}

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical) {
    const bool topLeft = (edges & Qt::TopEdge) && (edges & Qt::LeftEdge);
    const bool bottomRight = (edges & Qt::BottomEdge) && (edges & Qt::RightEdge);
    // Top left and bottom right share one diagonal; the other two corners share the opposite one.
    return topLeft || bottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (horizontal) return Qt::SizeHorCursor;
  if (vertical) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

}  // namespace

WindowDragger::WindowDragger(QWidget* window) : QObject(window), m_window(window) {}

void WindowDragger::watch(QWidget* background) {
  background->installEventFilter(this);
  // Without tracking, moves arrive only while a button is down, and the edge cursors would not
  // appear on hover.
  background->setMouseTracking(true);
}

bool WindowDragger::press(QWidget* background, QMouseEvent& mouse) {
  const Qt::Edges edges =
      m_resizable && !m_window->isMaximized()
          ? windowEdgesAt(m_window->size(), background->mapTo(m_window, mouse.position().toPoint()), kEdgeMargin)
          : Qt::Edges();
  // The window manager moves and resizes the window itself where it can;
  // otherwise the window follows the pointer.
  QWindow* handle = m_window->windowHandle();
  // When the window manager takes over, m_dragging is not set, so follow() does not move the
  // window as well.
  if (handle && (edges ? handle->startSystemResize(edges) : handle->startSystemMove())) return true;
  m_dragging = true;
  m_resizeEdges = edges;
  m_pressGlobal = mouse.globalPosition().toPoint();
  m_windowStart = m_window->geometry();
  return true;
}

void WindowDragger::follow(QMouseEvent& mouse) {
  // Measured from the press rather than from the last move, so rounding or a stop at the minimum
  // size does not add up.
  const QPoint delta = mouse.globalPosition().toPoint() - m_pressGlobal;
  if (!m_resizeEdges) {
    m_window->move(m_windowStart.topLeft() + delta);
    return;
  }
  QRect target = m_windowStart;
  const QSize least = m_window->minimumSize();
  // QRect's right edge is left + width - 1: with left at 100 and a minimum width of 200 it stops
  // at 299. The opposite edge stays put.
  if (m_resizeEdges & Qt::RightEdge) target.setRight(std::max(target.left() + least.width() - 1, target.right() + delta.x()));
  if (m_resizeEdges & Qt::BottomEdge) {
    target.setBottom(std::max(target.top() + least.height() - 1, target.bottom() + delta.y()));
  }
  // Here the right edge is the fixed one: at 499 with a minimum width of 200, the left edge stops
  // at 300.
  if (m_resizeEdges & Qt::LeftEdge) target.setLeft(std::min(target.right() - least.width() + 1, target.left() + delta.x()));
  if (m_resizeEdges & Qt::TopEdge) target.setTop(std::min(target.bottom() - least.height() + 1, target.top() + delta.y()));
  m_window->setGeometry(target);
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
  auto* background = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A right click goes on to the background widget itself.
      if (mouse->button() == Qt::RightButton || !background) break;
      return press(background, *mouse);
    }
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!m_resizable || mouse->button() != Qt::LeftButton) break;
      // Ends a drag in progress, whose stored geometry no longer fits once the window changes its
      // size.
      m_dragging = false;
      if (m_window->isMaximized()) {
        m_window->showNormal();
      } else {
        m_window->showMaximized();
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (m_dragging) {
        follow(*mouse);
        return true;
      }
      if (m_resizable && background && mouse->buttons() == Qt::NoButton) {
        const Qt::Edges edges =
            m_window->isMaximized()
                ? Qt::Edges()
                : windowEdgesAt(m_window->size(), background->mapTo(m_window, mouse->position().toPoint()),
                                kEdgeMargin);
        background->setCursor(cursorFor(edges));
      }
      break;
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
