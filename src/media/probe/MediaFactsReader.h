#pragma once

#include "media/probe/Demuxer.h"
#include "media/probe/MediaFacts.h"

#include <QString>

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavformat/avformat.h>
}

namespace ferrowind {

// libav's name of the stream's codec, lower case.
QString codecName(const AVCodecParameters* parameters);

// The facts of an input whose streams are identified. The length is the one
// the container or the streams state, 0 when none does.
MediaFacts readMediaFacts(AVFormatContext* format);

// The display aspect ratio of a video stream's upright picture; 0 when unknown
// or not video.
double streamDisplayAspect(AVFormatContext* format, int streamIndex);

// The clockwise turn, in degrees, that shows the stream's stored picture
// upright, from its display matrix: 0, 90, 180 or 270. Other angles count as
// 0: the picture keeps its stored size.
int streamRotationDegrees(const AVStream* stream);

// Makes the audio stream of that index the default one and takes its facts.
void useAudioStream(const AVFormatContext* format, int streamIndex, MediaFacts& facts);

// Reads a short input without a stated length to its end: the span its
// packets cover, a picture without a duration counting one frame. A single
// image thus lasts one frame (0.040 s at 25 fps). 0 when the end is too far.
int64_t scanDurationMicros(Demuxer& demuxer, const MediaFacts& facts);

// The information text of the input (see TFFDecoder::infoText).
QString infoTextOf(const AVFormatContext* format, const MediaFacts& facts, const QString& inputName);

}  // namespace ferrowind
