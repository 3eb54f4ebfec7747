#pragma once

#include "common/DvdInput.h"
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

// A picture of a DVD title as its program stream carries it: the time on the
// stream's own clock, and where the packet that brings it starts in the
// title's bytes (as DvdTitleStream counts them; known for key pictures, -1
// where a packet does not tell).
struct TitlePicture {
  int64_t streamMicros = 0;
  bool key = false;
  int64_t bytes = 0;
  int64_t position = 0;
};

// The pictures of a DVD title in presentation order, read from its packets
// without decoding them. Nullopt with an error text when the title has no
// picture or cannot be cut by its clock: a picture without a time, pictures
// not evenly spaced (a clock that steps back or jumps between cells), or a
// first picture that is no key picture. Pictures whose packets bring no time
// are placed in the gaps of the others where the pictures come in the order
// they are shown (no reordering), and `countStamped` says so: a decoder
// stamps such pictures by guess, and a worker must count them from a key
// picture instead.
std::optional<std::vector<TitlePicture>> scanTitlePictures(const DvdInput& title, bool* countStamped,
                                                           QString* errorText);

// The title's pictures as the task's: times from its first picture, those
// within `spanMicros` (all when 0 or less); `endMicros` the time after the
// last.
std::vector<SourcePicture> titleSourcePictures(const std::vector<TitlePicture>& pictures, int64_t spanMicros,
                                               int64_t* endMicros);

}  // namespace ferrowind
