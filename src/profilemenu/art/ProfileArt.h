#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures of the profile menu and the profile bar, drawn in code so that
// every one is our own and sharp at its exact size.
namespace ferrowind::profileart {

inline constexpr int kTileWidth = 86;
inline constexpr int kTileHeight = 106;
inline QSize tileSize() { return QSize(kTileWidth, kTileHeight); }

inline constexpr int kBarWidth = 622;
inline constexpr int kBarHeight = 21;
inline constexpr int kBarFrames = 4;

// The tile picture for a catalogue IconName ("phone_mp4", "audio_ogg", ...).
// Unknown names get a plain format card with the name's last part.
QPixmap tilePicture(const QString& iconName);

// The 16 x 16 icon of a menu page's category (1..10); 0 and others get a
// neutral icon.
QPixmap categoryIcon(int category);

// Four 622 x 21 frames side by side: normal, under the pointer, pressed, start.
QPixmap profileBarStrip();

}  // namespace ferrowind::profileart
