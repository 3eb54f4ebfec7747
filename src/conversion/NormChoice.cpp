/*
 * Picks PAL or NTSC by the smallest distance to a known rate, unless the combo already names one.
 */
#include "conversion/NormChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ferrowind {

int normForFrameRate(double framesPerSecond) {
  // Written as a negation so that NaN counts as unknown too.
  if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond)) return kNormPal;
  constexpr double kPalRates[] = {25.0, 50.0};
  constexpr double kNtscRates[] = {24000.0 / 1001, 30000.0 / 1001, 60000.0 / 1001};
  const auto nearest = [framesPerSecond](const auto& rates) {
    double best = std::numeric_limits<double>::infinity();
    for (double rate : rates) best = std::min(best, std::abs(framesPerSecond - rate));
    return best;
  };
  // 24 fps is 0.024 from 23.976 but 1 from 25, so it is NTSC.
  return nearest(kNtscRates) < nearest(kPalRates) ? kNormNtsc : kNormPal;
}

int effectiveNorm(int comboNorm, double sourceFramesPerSecond) {
  if (comboNorm == kNormPal || comboNorm == kNormNtsc) return comboNorm;
  return normForFrameRate(sourceFramesPerSecond);
}

}  // namespace ferrowind
