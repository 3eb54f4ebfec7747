#pragma once

#include "conversion/TranscodeOptions.h"

#include <QStringList>

#include <cstdint>

namespace ferrowind {

// A value as one argument of a filter in a filter graph: quoted for the
// filter's own parser, then escaped for the graph's, so that a path with
// colons, quotes, commas or brackets stays one value.
QString filterArgument(const QString& value);

// The filter that draws text subtitle stream `ordinal` of `file` into the
// picture with libass (ASS styles as written). The pictures reaching it start
// `shiftMicros` into the file's own clock (the start sought plus where the
// file's timestamps begin); their times are shifted there and back so that
// each line shows at its own time after a trim.
QString textSubtitleFilter(const QString& file, int ordinal, int64_t shiftMicros);

// The graph that overlays picture subtitle stream `ordinal` of input `number`
// onto its picture, then runs `chain` (may be empty), ending at "[v]". The
// subtitles come from the same input as the picture, so a trim keeps them in
// step.
QString pictureSubtitleGraph(int number, int ordinal, const QString& chain);

// "-map" words for the chosen tracks of input `number`, sound only when
// `withAudio`. `audioTrim` (filters ending in ",") drops decoded sound before
// the start; each sound track then passes through a graph of its own.
QStringList trackMapWords(const TOutputOptions& output, int number, bool withAudio, const QString& audioTrim);

// The words that write each chosen track's codec, language, title and
// default and forced flags, counted per kind in output order.
QStringList trackMetadataWords(const TOutputOptions& output, bool withAudio);

// Whether the output keeps any chosen subtitle track.
bool keepsSubtitleTracks(const TOutputOptions& output);

}  // namespace ferrowind
