/*
 * Turns the window's place into text and back, and decides whether a stored place can still be
 * used. Reading goes from the settings file through the parser; the fit to the present screens is
 * a separate step for the caller.
 */
#include "app/WindowPlace.h"

#include "settings/AppSettings.h"

#include <QStringList>

namespace ferrowind {

namespace {

const QString kSection = QStringLiteral("Window");
const QString kPlaceKey = QStringLiteral("Place");
const QString kMaximisedKey = QStringLiteral("Maximized");

}  // namespace

QString windowPlaceText(const QRect& geometry) {
  return QStringLiteral("%1,%2,%3,%4").arg(geometry.x()).arg(geometry.y()).arg(geometry.width()).arg(geometry.height());
}

std::optional<QRect> parseWindowPlaceText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4) return std::nullopt;
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    // Spaces around a number are accepted, and negative positions stay valid, as a screen left of
    // the primary one has them.
    values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
  return QRect(values[0], values[1], values[2], values[3]);
}

std::optional<QRect> restorablePlace(const QRect& stored, const QList<QRect>& screens, const QSize& least) {
  QRect place = stored;
  // Width and height grow separately and the top left corner stays: 800 x 700 with a least size of
  // 877 x 516 becomes 877 x 700.
  place.setSize(place.size().expandedTo(least));
  for (const QRect& screen : screens) {
    // Each screen is tested alone. On a single 1920 wide screen a window at x = 1850 shows 70
    // pixels and is refused.
    const QRect shown = place.intersected(screen);
    if (shown.width() >= 100 && shown.height() >= 50) return place;
  }
  return std::nullopt;
}

std::optional<WindowPlace> storedWindowPlace() {
  const IniFile file = settings::settingsFile();
  const std::optional<QRect> geometry = parseWindowPlaceText(file.readString(kSection, kPlaceKey, QString()));
  if (!geometry) return std::nullopt;
  return WindowPlace{*geometry, file.readBool(kSection, kMaximisedKey, false)};
}

bool storeWindowPlace(const WindowPlace& place) {
  IniFile file = settings::settingsFile();
  // If the place can't be written, the maximised flag is not attempted.
  return file.writeString(kSection, kPlaceKey, windowPlaceText(place.geometry)) &&
         file.writeBool(kSection, kMaximisedKey, place.maximised);
}

}  // namespace ferrowind
