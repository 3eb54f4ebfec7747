#pragma once

#include "conversion/TranscodeOptions.h"
#include "sources/SourceTracks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ferrowind {

struct TDVDItem;

// One input of a merge as the track planner sees it.
struct MergeSource {
  QString name;          // for the notes: the file's name
  SourceTracks tracks;
  bool dvdTitle = false; // streams named by their program stream ids
  // A title's program stream ids it was seen to carry: a listed stream not
  // among them is missing. Empty: every listed stream is there.
  std::vector<int> carriedStreams{};
};

// Which of one input's streams fills each merged track, in the tracks' order:
// the input's stream index (a DVD title's program stream id), -1 where the
// input lacks the track and brings silence or no subtitle for its span.
struct MergeInputStreams {
  std::vector<int> audio;
  std::vector<int> subtitles;
  bool operator==(const MergeInputStreams&) const = default;
};

// The tracks of a merged output: the first input's chosen tracks as that
// output's container keeps them (sound first, then subtitles, with the first
// input's languages and titles), and per input the stream behind each.
// `chosen` false: no input chose tracks, and the merge joins each input's
// default sound as before.
struct MergedTrackPlan {
  bool chosen = false;
  std::vector<OutputTrack> tracks;
  std::vector<MergeInputStreams> inputs;
  QStringList notes;
  QString refusal;
};

// Every later input fills a track with its stream of the same number when
// the languages agree (or one is unstated), else with its first unused
// stream of that language; a subtitle only when it can be written as the
// first input's is (the same codec when copied, any text when made timed
// text). Subpictures of DVD titles are not merged: their track is dropped,
// and said. A track no input fills is left out.
MergedTrackPlan planMergedTracks(const TDVDItem& first, const std::vector<MergeSource>& sources,
                                 const QString& suffix, bool outputHasAudio);

}  // namespace ferrowind
