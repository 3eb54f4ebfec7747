#pragma once

#include "effects/Frame24.h"
#include "media/player/TFFPlayer.h"

#include <QString>

namespace ferrowind {

// The player's frame as a 24-bit picture, corrected to the display aspect the
// aspect text names ("HDTV(16:9)", "TV(4:3)"; "Unknown" keeps the size).
// Empty when the frame is.
Frame24 snapshotPicture(const PlayerFrame& frame, const QString& aspectText);

// Writes the picture: BMP when the name ends in ".bmp" (any letter case),
// otherwise JPEG at quality 100. False when nothing could be written.
bool saveSnapshotPicture(const Frame24& picture, const QString& fileName);

}  // namespace ferrowind
