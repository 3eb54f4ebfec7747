/*
 * Computes the shape, position and height of windows as plain geometry. Only applyRoundedRegion
 * touches a widget, setting a mask that does not follow later size changes.
 */
#include "controls/WindowShape.h"

#include <QWidget>

namespace ferrowind {

QRegion roundedWindowRegion(const QSize& size) {
  // Built from an ellipse at each corner and two crossing rectangles, so the
  // edge pixels are exact rather than a polygon approximation.
  constexpr int kEllipse = 9;
  const int w = size.width();
  const int h = size.height();
  // A side shorter than one corner ellipse cannot hold the rounding, so the plain rectangle is
  // used.
  if (w < kEllipse || h < kEllipse) return QRegion(0, 0, w, h);
  constexpr int kRadius = kEllipse / 2;
  // For 100 x 50 this band is 92 wide and the next one 42 high, leaving 4 x 4 corners for the
  // ellipses to fill.
  QRegion region(kRadius, 0, w - 2 * kRadius, h);
  region += QRegion(0, kRadius, w, h - 2 * kRadius);
  region += QRegion(0, 0, kEllipse, kEllipse, QRegion::Ellipse);
  region += QRegion(w - kEllipse, 0, kEllipse, kEllipse, QRegion::Ellipse);
  region += QRegion(0, h - kEllipse, kEllipse, kEllipse, QRegion::Ellipse);
  region += QRegion(w - kEllipse, h - kEllipse, kEllipse, kEllipse, QRegion::Ellipse);
  return region;
}

void applyRoundedRegion(QWidget* window) { window->setMask(roundedWindowRegion(window->size())); }

// An area at (100,100) of 800 x 600 and a size of 353 x 93 give (324,354), each half being rounded
// down first.
QPoint centredPosition(const QRect& area, const QSize& size) {
  return QPoint(area.left() + area.width() / 2 - size.width() / 2,
                area.top() + area.height() / 2 - size.height() / 2);
}

QPoint waitWindowPosition(const QRect* mainWindow, const QRect* editorWindow, const QSize& ownSize,
                          const QPoint& fallback) {
  QPoint position = fallback;
  if (mainWindow) position = centredPosition(*mainWindow, ownSize);
  // Tested last, so the editor window wins when both are given.
  if (editorWindow) position = centredPosition(*editorWindow, ownSize);
  return position;
}

int heightAfterExpandToggle(bool expandedShowing, int compactHeight, int expandedHeight) {
  return expandedShowing ? compactHeight : expandedHeight;
}

}  // namespace ferrowind
