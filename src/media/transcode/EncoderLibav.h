#pragma once

#include "media/transcode/EncoderPlan.h"
#include "media/probe/SourceFactsOf.h"
#include "sources/SourceFacts.h"

#include <QString>
#include <QStringList>

namespace ferrowind {

struct MediaFacts;

// Refuses output words the worker would refuse or mishandle: an encoder FFmpeg
// does not have ("copy" is fine), a format it does not know, or, when the
// output's own length is used (`lengthUsed`, false for a joined output whose
// inputs keep their own), a length of zero, for which ffmpeg writes an empty
// file and calls it success. Empty when acceptable.
QString checkOutputWords(const QStringList& outputWords, bool lengthUsed);

// The picture a video filter chain makes of a picture of the given size and
// rate, found by configuring the chain in-process.
bool filterChainOutput(const QString& chain, const RawFrameFormat& in, RawFrameFormat* out, QString* errorText);

// Whether the video encoder the output ends up with (its -c:v word, else the
// default of the format named by -f or guessed from the file name) accepts
// yuv420p pictures.
bool encoderTakesYuv420p(const QStringList& outputWords, const QString& outputName);

EncoderPlanServices libavPlanServices();

// The facts the planner works with: the source's, with the input's own -vn /
// -an words applied.
EncoderInputFacts encoderInputFacts(const SourceFacts& facts, const QString& inputOptions);

}  // namespace ferrowind
