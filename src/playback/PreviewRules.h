#pragma once

#include <cstdint>

namespace ferrowind {

inline constexpr int kPositionBarMax = 279;
inline constexpr int kVolumeMax = 128;
inline constexpr int kVolumeDefault = 80;
inline constexpr int kSeekGraceMs = 5000;
inline constexpr int kPlayFlickerMs = 200;

// Round(value x 0.9535): the played fill under the position bar.
int playedFillWidth(int positionBarValue);
// Round(volume x 0.5585): the volume bar's fill.
int volumeFillWidth(int volume);

// (279 x position) div length, 64-bit and truncating; 0 for a length of 0.
int64_t positionBarValue(int64_t positionMicros, int64_t storedLengthMicros);
// (length x value) div 279, 64-bit and truncating.
int64_t seekTargetMicros(int positionBarValue, int64_t storedLengthMicros);

// The position bar's seek state; all false at start.
struct SeekState {
  bool SeekDragging = false;     // the user drags the bar
  bool ResumeAfterSeek = false;  // a drag or a snapshot paused playback, which resumes afterwards
  bool SeekGrace = false;        // from a drag's start until 5 s after its release
};

// Whether a position report may move the bar: not while the left button
// holds the bar, nor while dragging or in the grace period.
bool positionReportMovesBar(const SeekState& state, bool leftButtonHeldOnBar);

}  // namespace ferrowind
