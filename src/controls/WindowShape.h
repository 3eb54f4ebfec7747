#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

class QWidget;

namespace ferrowind {

// The rounded-rectangle region of the program's windows: the whole size with
// 9 x 9 corner ellipses.
QRegion roundedWindowRegion(const QSize& size);
void applyRoundedRegion(QWidget* window);

// Left/top that centre a window of `size` on an area (integer division).
QPoint centredPosition(const QRect& area, const QSize& size);

// Where the wait window goes: over the main window when it shows, then over
// the editor window instead when that shows; `fallback` otherwise.
QPoint waitWindowPosition(const QRect* mainWindow, const QRect* editorWindow, const QSize& ownSize,
                          const QPoint& fallback);

// The main window's height after a press of the expand bar.
int heightAfterExpandToggle(bool expandedShowing, int compactHeight, int expandedHeight);

}  // namespace ferrowind
