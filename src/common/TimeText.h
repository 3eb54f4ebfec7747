#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// "HH:MM:SS" of a microsecond count; hours are not wrapped, so 100 hours and
// more take three or more digits.
QString formatTimeText(int64_t micros);

}  // namespace ferrowind
