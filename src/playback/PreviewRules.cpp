/*
 * Converts between player times, bar steps and gauge pixels, and decides when reports may move the
 * bar.
 */
#include "playback/PreviewRules.h"

#include "common/Rounding.h"

namespace ferrowind {

int playedFillWidth(int positionBarValue) { return int(roundHalfEven(positionBarValue * 0.9535)); }

int volumeFillWidth(int volume) { return int(roundHalfEven(volume * 0.5585)); }

int64_t positionBarValue(int64_t positionMicros, int64_t storedLengthMicros) {
  // 30 s of 60 s: 279 x 30 / 60 = 139.5, truncated to 139.
  return divTruncate(kPositionBarMax * positionMicros, storedLengthMicros);
}

int64_t seekTargetMicros(int positionBarValue, int64_t storedLengthMicros) {
  // Step 139 of 60 s gives 29,892,473 µs, just short of 30 s.
  return divTruncate(storedLengthMicros * positionBarValue, kPositionBarMax);
}

bool positionReportMovesBar(const SeekState& state, bool leftButtonHeldOnBar) {
  return !leftButtonHeldOnBar && !state.SeekDragging && !state.SeekGrace;
}

}  // namespace ferrowind
