#pragma once

#include "conversion/SegmentPlan.h"

#include <QString>

#include <optional>
#include <vector>

namespace ferrowind {

// The pictures of a file's first video stream between `startMicros` and
// `startMicros + spanMicros` (to the end when the span is 0 or less), found
// by reading its packets without decoding them: times from the input's own
// start (as the worker's -ss counts), key flags and sizes, in presentation
// order. Nullopt with an error text when the file has no video stream.
std::optional<std::vector<SourcePicture>> scanSourcePictures(const QString& path, int64_t startMicros,
                                                             int64_t spanMicros, int64_t* endMicros,
                                                             QString* errorText);

}  // namespace ferrowind
