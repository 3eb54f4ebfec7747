#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace ferrowind {

// Where the main window was and how large, kept in Se001.ini ([Window]
// "Place" as "left,top,width,height" and "Maximized") across restarts.
struct WindowPlace {
  QRect geometry;  // the window's normal (not maximised) place
  bool maximised = false;
};

QString windowPlaceText(const QRect& geometry);
// Four integers with a positive size; nothing for anything else.
std::optional<QRect> parseWindowPlaceText(const QString& text);

// The stored place where it still suits: at least `least` large, and with at
// least a 100 x 50 piece on one of the screens (a screen may have gone since).
// Nothing when it no longer suits: the window is then centred.
std::optional<QRect> restorablePlace(const QRect& stored, const QList<QRect>& screens, const QSize& least);

std::optional<WindowPlace> storedWindowPlace();
bool storeWindowPlace(const WindowPlace& place);

}  // namespace ferrowind
