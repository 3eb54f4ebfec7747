#pragma once

#include "sources/SourceTracks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ferrowind {

struct TDVDItem;

// What a container can carry beside its picture.
struct TrackCarriage {
  bool severalAudio = false;  // more than one sound track
  QString textCodec;          // how text subtitles are written ("copy", "mov_text"); empty: none
  bool pictureSubtitles = false;
};

// The carriage of an output suffix ("mkv" or ".mkv").
TrackCarriage trackCarriage(const QString& suffix);

// One sound or subtitle track the output takes from the source.
struct PlannedTrack {
  int number = 0;          // 1-based in the source's list
  int streamIndex = -1;    // the input's stream index (a DVD title's stream id)
  QString codec;           // subtitles: "copy", "mov_text", "webvtt"; sound: empty, the output's sound codec
  QString language;        // empty: unstated
  QString title;
  bool isDefault = false;
  bool forced = false;
  bool operator==(const PlannedTrack&) const = default;
};

// The subtitle drawn into the picture.
struct PlannedBurn {
  int number = 0;          // 0 = none
  int streamIndex = -1;
  bool picture = false;    // PGS, VobSub: overlaid; text: drawn by libass with its styles
  bool operator==(const PlannedBurn&) const = default;
};

// The tracks of one output. Without a choice on the item (`chosen` false)
// the output keeps what it kept before: the source's default sound track.
struct TrackPlan {
  bool chosen = false;
  std::vector<PlannedTrack> audio;
  std::vector<PlannedTrack> subtitles;
  PlannedBurn burn;
  QStringList notes;       // what the output leaves out, told to the user
  QString refusal;         // why the item cannot convert as asked; empty when it can
};

// The tracks an item keeps in an output of that suffix: every chosen sound
// track where the container holds several, else the first chosen (and a note
// of the others); chosen subtitles as the container writes them, a picture
// subtitle the container cannot carry refused unless it is the one burnt in;
// the first sound track the default one. `outputHasAudio` false keeps no sound.
TrackPlan planTracks(const TDVDItem& item, const SourceTracks& source, const QString& suffix, bool outputHasAudio);

}  // namespace ferrowind
