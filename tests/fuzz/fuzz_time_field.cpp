// The editor's time fields: a text reads as -1 or as a time, and a time
// shown as "HH:MM:SS" reads back as its whole seconds.
#include "clipedit/TimeField.h"
#include "common/TimeText.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace ferrowind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const int64_t micros = parseTimeField(text);
  if (micros == -1) return 0;
  FUZZ_CHECK(text.size() >= 8 && text.count(u':') == 2);
  constexpr int64_t kHundredHours = 100LL * 3600 * 1000000;
  if (micros >= 0 && micros < kHundredHours) {
    FUZZ_CHECK(parseTimeField(formatTimeText(micros)) == micros / 1000000 * 1000000);
  }
  return 0;
}
