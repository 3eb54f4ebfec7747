#pragma once

#include "media/transcode/EncoderPlan.h"

#include <QString>

#include <vector>

namespace ferrowind {

// Writes one joined subtitle track to `fd` as a Matroska stream: each piece's
// packets that show within its span, cut to it and moved to its place in the
// joined output, the stream's codec and private data those of the first piece.
// Ends quietly when the reader goes away; false with an error text when a
// piece cannot be read.
bool writeJoinedSubtitles(const std::vector<SubtitlePiece>& pieces, int fd, QString* errorText);

}  // namespace ferrowind
