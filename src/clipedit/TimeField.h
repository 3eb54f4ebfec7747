#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// The editor's time fields, "H:M:S" with decimal parts allowed
// ("00:01:30.5"), as microseconds; -1 when the text does not read: shorter
// than 8 characters, not exactly three parts, a part that is not a decimal
// number or reads as -1, or a total outside 64 bits. Each part is rounded to
// microseconds on its own, halves to even.
int64_t parseTimeField(const QString& text);

// A typed start is taken when it reads, is not negative and lies before the
// working end; a typed end when it reads, lies after the working start and
// not after the editor length.
bool typedStartAccepted(int64_t parsedMicros, int64_t workingEndMicros);
bool typedEndAccepted(int64_t parsedMicros, int64_t workingStartMicros, int64_t lengthMicros);

}  // namespace ferrowind
