/*
 * Writes frame rates as exact text, either by reducing a given fraction or by recovering one from
 * a decimal. A decimal is tried as a whole rate first, then as a multiple of 1000/1001, and only
 * then goes to the general search.
 */
#include "conversion/RateText.h"

#include <cmath>
#include <cstdint>

namespace ferrowind {
namespace {

// Whole within this much: catalogue rates are stored in thousandths.
constexpr double kWholeTolerance = 0.002;
constexpr int kLargestDenominator = 1001;

// The best fraction of `value` with a denominator up to the largest, by
// continued fractions.
void nearestFraction(double value, int64_t* numerator, int64_t* denominator) {
  // h1/k1 is the latest convergent and h0/k0 the one before. For 2.5 the steps give 2/1, then 5/2.
  int64_t h0 = 0, h1 = 1, k0 = 1, k1 = 0;
  double rest = value;
  for (int step = 0; step < 32; ++step) {
    const double whole = std::floor(rest);
    const int64_t a = int64_t(whole);
    const int64_t k2 = a * k1 + k0;
    // Checked before the new fraction is taken over, so the result keeps the last denominator
    // within the limit.
    if (k2 > kLargestDenominator) break;
    const int64_t h2 = a * h1 + h0;
    h0 = h1, h1 = h2, k0 = k1, k1 = k2;
    if (std::abs(double(h1) / double(k1) - value) < 1e-9 * value) break;
    const double fraction = rest - whole;
    if (fraction < 1e-12) break;
    rest = 1.0 / fraction;
  }
  *numerator = h1;
  *denominator = k1;
}

}  // namespace

QString rationalRateText(int numerator, int denominator) {
  if (numerator <= 0 || denominator <= 0) return {};
  // Euclid's algorithm leaves the greatest common divisor in a: 60000/2002 is divided by 2 to
  // 30000/1001.
  int a = numerator, b = denominator;
  while (b != 0) {
    const int t = a % b;
    a = b;
    b = t;
  }
  const int n = numerator / a;
  const int d = denominator / a;
  return d == 1 ? QString::number(n) : QStringLiteral("%1/%2").arg(n).arg(d);
}

QString exactRateText(double fps) {
  // Written as a negation so that NaN is refused too.
  if (!(fps > 0) || !std::isfinite(fps)) return {};
  const double whole = std::round(fps);
  if (whole >= 1 && std::abs(fps - whole) < kWholeTolerance) return QString::number(int64_t(whole));
  // 29.97 becomes 29.99997, close enough to 30 to give "30000/1001".
  const double ntsc = fps * 1001.0 / 1000.0;
  const double ntscWhole = std::round(ntsc);
  if (ntscWhole >= 1 && std::abs(ntsc - ntscWhole) < kWholeTolerance) {
    return QStringLiteral("%1/1001").arg(int64_t(ntscWhole) * 1000);
  }
  int64_t numerator = 0, denominator = 0;
  nearestFraction(fps, &numerator, &denominator);
  // A rate far below 1/1001 ends as 0/1 and gives empty text.
  if (numerator <= 0 || denominator <= 0) return {};
  return denominator == 1 ? QString::number(numerator) : QStringLiteral("%1/%2").arg(numerator).arg(denominator);
}

}  // namespace ferrowind
