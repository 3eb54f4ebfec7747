#pragma once

#include "sources/SourceTracks.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace ferrowind {

// Every sound and subtitle stream of an input whose streams are identified,
// in stream order, with what the container states of each (language, title,
// default and forced flags), and the input's chapters.
SourceTracks readSourceTracks(const AVFormatContext* format);

}  // namespace ferrowind
