#include "conversion/DeviceVideo.h"

#include <cmath>
#include <cstdint>

namespace ferrowind {
namespace {

// A level's largest frame and macroblock rate (16 x 16 blocks).
struct Level {
  const char* name;
  int64_t frameBlocks;
  int64_t blocksPerSecond;
};

// H.264 levels from 1.3 (below it, nothing a device of today refuses).
constexpr Level kH264Levels[] = {
    {"1.3", 396, 11880},  {"2", 396, 11880},    {"2.1", 792, 19800},  {"2.2", 1620, 20250},
    {"3", 1620, 40500},   {"3.1", 3600, 108000}, {"3.2", 5120, 216000}, {"4", 8192, 245760},
    {"4.2", 8704, 522240}, {"5.1", 36864, 983040},
};

// MPEG-4 Part 2 Simple profile levels; the number is the level's code in the
// stream header (4 stands for 4a).
constexpr Level kSimpleLevels[] = {
    {"1", 99, 1485}, {"2", 396, 5940}, {"3", 396, 11880}, {"4", 1200, 36000}, {"5", 1620, 40500},
    {"6", 3600, 108000},
};

template <size_t N>
const char* lowestFitting(const Level (&levels)[N], FrameSize frame, double fps) {
  const int64_t blocks = int64_t((frame.width + 15) / 16) * ((frame.height + 15) / 16);
  const double rate = fps > 0 && std::isfinite(fps) ? fps : 30;
  for (const Level& level : levels) {
    if (blocks <= level.frameBlocks && blocks * rate <= double(level.blocksPerSecond) + 0.5) return level.name;
  }
  return levels[N - 1].name;
}

}  // namespace

QString deviceLevelWords(const QString& engine, FrameSize frame, double fps) {
  if (!frame.isSet()) return {};
  if (engine == QLatin1String("libx264")) {
    if (frame.width > kSmallScreenWidth) return {};
    return QStringLiteral("-profile:v main -level:v ") + QLatin1String(lowestFitting(kH264Levels, frame, fps));
  }
  if (engine == QLatin1String("mpeg4")) {
    return QStringLiteral("-level ") + QLatin1String(lowestFitting(kSimpleLevels, frame, fps));
  }
  return {};
}

}  // namespace ferrowind
