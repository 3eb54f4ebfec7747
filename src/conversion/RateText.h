#pragma once

#include <QString>

namespace ferrowind {

// A frame rate as the exact fraction ffmpeg reads: "25" for 25/1,
// "30000/1001" for NTSC. Empty when either part is not positive.
QString rationalRateText(int numerator, int denominator);

// A rate held as a decimal (a profile's "29.97", a probe's 29.97002997...)
// as its exact fraction: whole rates stay whole, the NTSC family becomes
// k*1000/1001 (23.976, 29.97 and 59.94 are that family cut short), and any
// other rate the nearest fraction with a denominator up to 1001. Empty for a
// rate that is not positive and finite.
QString exactRateText(double framesPerSecond);

}  // namespace ferrowind
