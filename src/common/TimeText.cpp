/*
 * Writes microsecond counts as clock text, cutting off part seconds, while the length test rounds
 * instead.
 */
#include "common/TimeText.h"

#include "common/Rounding.h"

#include <cstdio>

namespace ferrowind {

QString formatTimeText(int64_t micros) {
  const int64_t hours = micros / 3600000000LL;
  const int64_t minutes = micros / 60000000LL % 60;
  const int64_t seconds = micros / 1000000LL % 60;
  char text[64];
  std::snprintf(text, sizeof text, "%.2lld:%.2lld:%.2lld", static_cast<long long>(hours),
                static_cast<long long>(minutes), static_cast<long long>(seconds));
  return QString::fromLatin1(text);
}

// 500000 microseconds is 0.5, which rounds to 0 and fails; 500001 rounds to 1 and passes.
bool lastsASecond(int64_t micros) { return roundToInt64(double(micros) / 1000000.0) > 0; }

}  // namespace ferrowind
