#pragma once

#include "media/transcode/EncoderPlan.h"
#include "media/probe/SourceFactsOf.h"
#include "sources/SourceFacts.h"

#include <QString>
#include <QStringList>

namespace ferrowind {

struct MediaFacts;

// Refuses an output the worker would refuse or mishandle: an encoder FFmpeg
// does not have ("copy" is fine), a format it does not know, or, for an
// output that is not joined (a join's inputs keep their own lengths), a
// length of zero, for which ffmpeg writes an empty file and calls it success.
// Empty when acceptable.
QString checkOutput(const TOutputOptions& output);

// The picture a video filter chain makes of a picture of the given size and
// rate, found by configuring the chain in-process.
bool filterChainOutput(const QString& chain, const RawFrameFormat& in, RawFrameFormat* out, QString* errorText);

// Whether the video encoder the output ends up with (its codec, else the
// default of the format it names or its file name says) accepts yuv420p
// pictures.
bool encoderTakesYuv420p(const TOutputOptions& output);

EncoderPlanServices libavPlanServices();

// The facts the planner works with: the source's, without the picture of an
// input read for its sound alone.
EncoderInputFacts encoderInputFacts(const SourceFacts& facts, const TInputOptions& input);

}  // namespace ferrowind
