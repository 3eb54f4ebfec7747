#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// "HH:MM:SS" of a microsecond count; hours are not wrapped, so 100 hours and
// more take three or more digits.
QString formatTimeText(int64_t micros);

// A length that counts as at least a second: its whole seconds, rounded half
// to even, are one or more. What the editor lets be trimmed and the preview
// lets be played.
bool lastsASecond(int64_t micros);

}  // namespace ferrowind
