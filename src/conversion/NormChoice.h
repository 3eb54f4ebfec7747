#pragma once

namespace ferrowind {

// Positions of the norm combo.
inline constexpr int kNormAuto = 0;
inline constexpr int kNormPal = 1;
inline constexpr int kNormNtsc = 2;

// The broadcast norm a picture rate belongs to: 25 and 50 fps are PAL;
// 23.976, 29.97 and 59.94 fps are NTSC; any other rate goes with the nearer
// of those rates, PAL on a tie and for an unknown rate.
int normForFrameRate(double framesPerSecond);

// The norm a -target preset is built for: the combo's choice, or with "Auto"
// the norm of the source's rate, so that the preset never has to guess.
int effectiveNorm(int comboNorm, double sourceFramesPerSecond);

}  // namespace ferrowind
