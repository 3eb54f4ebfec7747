/*
 * Rounds and divides with a defined result for inputs where plain C++ arithmetic would be
 * undefined.
 */
#include "common/Rounding.h"

#include <cmath>
#include <limits>

namespace ferrowind {

double roundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floorValue = std::floor(value);
  const double fraction = value - floorValue;
  if (fraction < 0.5) return floorValue;
  if (fraction > 0.5) return floorValue + 1.0;
  // Only exact halves get here: -2.5 has floor -3, which is odd, so the result is -2.
  return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

int64_t roundToInt64(double value) {
  constexpr int64_t kIndefinite = std::numeric_limits<int64_t>::min();
  if (!std::isfinite(value)) return kIndefinite;
  const double rounded = roundHalfEven(value);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return kIndefinite;
  return static_cast<int64_t>(rounded);
}

int64_t divTruncate(int64_t dividend, int64_t divisor) {
  if (divisor == 0) return 0;
  // The minimum divided by -1 would overflow, so it is returned unchanged.
  if (divisor == -1) return dividend == std::numeric_limits<int64_t>::min() ? dividend : -dividend;
  return dividend / divisor;
}

}  // namespace ferrowind
