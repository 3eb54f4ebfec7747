/*
 * Converts doubles to text and back with the locale-free charconv functions.
 */
#include "common/NumberText.h"

#include <charconv>
#include <cmath>

namespace ferrowind {

QString numberToText(double value) {
  char buffer[64];
  // Fifteen digits with sign, point and exponent stay well under 64 characters, so the error code
  // needs no check.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, 15);
  QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
  // Exponents are written the short way, "1E20" and "1E-5", not "1e+20".
  const int e = text.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    exponent.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) exponent.remove(0, 1);
    text = text.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
  }
  // Starts at 1 so that a leading minus sign survives.
  for (int i = 1; i < text.size(); ++i) {
    if (!text[i].isDigit()) text[i] = QLatin1Char('.');
  }
  return text;
}

bool parseLeadingNumber(const QString& text, double* value) {
  const QByteArray bytes = text.trimmed().toLatin1();
  const char* begin = bytes.constData();
  const char* end = begin + bytes.size();
  double parsed = 0;
  const auto result = std::from_chars(begin, end, parsed);
  // from_chars stops at the first character it cannot use, so trailing units are ignored; it also
  // accepts "inf" and "nan", which the finite check refuses.
  if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

}  // namespace ferrowind
