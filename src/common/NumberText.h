#pragma once

#include <QString>

namespace ferrowind {

// Frame rates, aspect ratios and numbers in option words: general format with
// at most 15 significant digits, then every character after the first that is
// not a digit becomes "." (so the text never depends on the locale).
QString numberToText(double value);

// Parses the leading decimal number of a text such as "29.97 fps" or "128 kbps"
// without regard to the locale. Returns false when the text starts with none.
bool parseLeadingNumber(const QString& text, double* value);

}  // namespace ferrowind
