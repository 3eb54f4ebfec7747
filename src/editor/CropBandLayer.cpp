/*
 * Draws a crop rectangle with eight handles over a pane and lets the user move or resize it with
 * the mouse. A press picks the dragged edges through edgesAt(), each move applies the distance
 * since the last event, and a release ends the drag. A changed band is stored by setBand() before
 * bandDragged is emitted, so listeners find the new one. setBand() itself emits nothing, so
 * setting the band from code does not look like a drag.
 */
#include "editor/CropBandLayer.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace ferrowind {

CropBandLayer::CropBandLayer(QWidget* pane) : QWidget(pane) {
  setGeometry(pane->rect());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Moves without a pressed button are needed to change the cursor over the edges.
  setMouseTracking(true);
  hide();
}

void CropBandLayer::setBand(const BandRect& band) {
  m_band = band;
  update();
}

void CropBandLayer::setActive(bool active) {
  // While inactive, the layer lets mouse events through to what lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents, !active);
  setCursor(active ? Qt::SizeAllCursor : Qt::ArrowCursor);
  setVisible(active);
}

// Returns a mask of edge bits, kMove inside the band, or kNone farther out than the grip. A corner
// gives two bits, such as kLeft | kTop. On a band so small that opposite edges are both in reach,
// left and top win.
int CropBandLayer::edgesAt(const QPointF& at) const {
  const double grip = kHandle;
  const bool inX = at.x() >= m_band.left - grip && at.x() <= m_band.right + grip;
  const bool inY = at.y() >= m_band.top - grip && at.y() <= m_band.bottom + grip;
  if (!inX || !inY) return kNone;
  int edges = kNone;
  if (std::abs(at.x() - m_band.left) <= grip) edges |= kLeft;
  else if (std::abs(at.x() - m_band.right) <= grip) edges |= kRight;
  if (std::abs(at.y() - m_band.top) <= grip) edges |= kTop;
  else if (std::abs(at.y() - m_band.bottom) <= grip) edges |= kBottom;
  return edges == kNone ? kMove : edges;
}

void CropBandLayer::mousePressEvent(QMouseEvent* event) {
  // Any other button leaves kNone, so the moves that follow only update the cursor.
  m_dragEdges = event->button() == Qt::LeftButton ? edgesAt(event->position()) : kNone;
  m_lastPoint = event->position();
}

void CropBandLayer::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragEdges == kNone) {
    const int edges = edgesAt(event->position());
    // Top-left and bottom-right share one diagonal cursor, and the other two corners share the
    // opposite one.
    const bool horizontal = edges & (kLeft | kRight);
    const bool vertical = edges & (kTop | kBottom);
    if (edges == kMove || edges == kNone) setCursor(Qt::SizeAllCursor);
    else if (horizontal && vertical)
      setCursor(((edges & kLeft) != 0) == ((edges & kTop) != 0) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    else setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    return;
  }
  const QPointF delta = event->position() - m_lastPoint;
  m_lastPoint = event->position();
  BandRect band = m_band;
  constexpr double kMinimum = 4;
  if (m_dragEdges == kMove) {
    band.left += delta.x();
    band.right += delta.x();
    band.top += delta.y();
    band.bottom += delta.y();
  } else {
    // A dragged edge stops kMinimum short of the opposite one and cannot cross it: with right at
    // 100, a left edge pulled to 120 ends at 96.
    if (m_dragEdges & kLeft) band.left = std::min(band.left + delta.x(), band.right - kMinimum);
    if (m_dragEdges & kRight) band.right = std::max(band.right + delta.x(), band.left + kMinimum);
    if (m_dragEdges & kTop) band.top = std::min(band.top + delta.y(), band.bottom - kMinimum);
    if (m_dragEdges & kBottom) band.bottom = std::max(band.bottom + delta.y(), band.top + kMinimum);
  }
  band = keepBandInside(band, m_picture);
  // A drag that the picture's border holds back completely changes nothing and is not reported.
  if (band == m_band) return;
  setBand(band);
  emit bandDragged();
}

void CropBandLayer::mouseReleaseEvent(QMouseEvent*) { m_dragEdges = kNone; }

void CropBandLayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The outline covers one pixel more than the given size, hence the - 1: a band from 10 to 50
  // gets width 39 and covers pixels 10 to 49.
  const QRect frame(int(std::lround(m_band.left)), int(std::lround(m_band.top)),
                    int(std::lround(m_band.right - m_band.left)) - 1, int(std::lround(m_band.bottom - m_band.top)) - 1);
  // 4 red, 3 yellow: a solid yellow line under a red dash of 4 on, 3 off.
  painter.setPen(QPen(Qt::yellow, 1));
  painter.drawRect(frame);
  QPen dash(Qt::red, 1);
  dash.setDashPattern({4, 3});
  painter.setPen(dash);
  painter.drawRect(frame);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  const int h = kHandle;
  // Three by three positions without the centre leave the corners and the middles of the edges.
  const int xs[] = {frame.left(), frame.center().x(), frame.right()};
  const int ys[] = {frame.top(), frame.center().y(), frame.bottom()};
  for (int x : xs)
    for (int y : ys)
      if (x != frame.center().x() || y != frame.center().y()) painter.drawRect(x - h / 2, y - h / 2, h, h);
}

}  // namespace ferrowind
