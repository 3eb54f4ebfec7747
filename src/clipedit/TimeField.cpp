/*
 * Reads typed times into microseconds and decides whether they may become a trim's start or end.
 * The parser reports failure as -1, and both acceptance checks refuse negatives, so its result can
 * be passed to them directly.
 */
#include "clipedit/TimeField.h"

#include "common/Rounding.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace ferrowind {
namespace {

constexpr int kMinimumLength = 8;
constexpr int64_t kInvalid = -1;

// A part as a decimal number: digits with an optional sign and decimal point
// (no exponent, no spaces, no grouping).
bool readPart(const QString& part, double* value) {
  static const QLocale c = QLocale::c();
  if (part.isEmpty()) return false;
  for (const QChar ch : part) {
    // Keeps out exponents and words such as "inf" that the number conversion could accept.
    if (!(ch.isDigit() || ch == u'.' || ch == u'-' || ch == u'+')) return false;
  }
  bool ok = false;
  *value = c.toDouble(part, &ok);
  return ok && std::isfinite(*value);
}

}  // namespace

int64_t parseTimeField(const QString& text) {
  if (text.size() < kMinimumLength) return kInvalid;
  const QStringList parts = text.split(u':');
  if (parts.size() != 3) return kInvalid;
  static constexpr double kPartMicros[3] = {60.0 * 60.0 * 1e6, 60.0 * 1e6, 1e6};
  int64_t total = 0;
  for (int i = 0; i < 3; ++i) {
    double value = 0;
    if (!readPart(parts[i], &value) || value == -1.0) return kInvalid;
    // "00:01:30.5" adds 0, 60000000 and 30500000 to give 90500000. Signed parts count too, so a
    // total can be negative without being kInvalid.
    const int64_t term = roundToInt64(value * kPartMicros[i]);
    if (term == std::numeric_limits<int64_t>::min()) return kInvalid;
    // The sum is checked as it grows, since signed overflow would be undefined behaviour.
    if (__builtin_add_overflow(total, term, &total)) return kInvalid;
  }
  return total;
}

bool typedStartAccepted(int64_t parsedMicros, int64_t workingEndMicros) {
  return parsedMicros >= 0 && parsedMicros < workingEndMicros;
}

bool typedEndAccepted(int64_t parsedMicros, int64_t workingStartMicros, int64_t lengthMicros) {
  return parsedMicros >= 0 && parsedMicros > workingStartMicros && parsedMicros <= lengthMicros;
}

}  // namespace ferrowind
