#pragma once

#include "conversion/FrameSize.h"

#include <QString>

namespace ferrowind {

// The widest picture still made for small screens (phones, pocket players):
// those decode only up to H.264 Main and the lower levels.
inline constexpr int kSmallScreenWidth = 854;

// The level words an encoder writes for a picture of this size and rate, so
// that a device reads off the stream whether it can play it:
// for H.264 on a small screen "-profile:v main -level:v 3.1" (the lowest level
// whose frame and macroblock rate hold the picture), for MPEG-4 Part 2 the
// Simple profile level ("-level 5"); empty for other encoders and for H.264
// larger than a small screen, which may stay High.
QString deviceLevelWords(const QString& videoEngine, FrameSize frame, double framesPerSecond);

}  // namespace ferrowind
