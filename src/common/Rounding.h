#pragma once

#include <cstdint>

namespace ferrowind {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// roundHalfEven as a 64-bit integer. NaN, infinities and values outside the
// 64-bit range give INT64_MIN: the one defined answer for an undefined value,
// which the status display shows as "??:??:??".
int64_t roundToInt64(double value);

// Integer division truncating toward zero; a zero divisor gives 0 instead of
// stopping the program.
int64_t divTruncate(int64_t dividend, int64_t divisor);

}  // namespace ferrowind
