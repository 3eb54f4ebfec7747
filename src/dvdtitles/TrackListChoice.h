#pragma once

#include "sources/SourceTracks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ferrowind {

struct TDVDItem;

// One line of a row's track list: the track's number in the source's list,
// its text ("2  fra  aac  2 ch  \"French\"") and whether it is kept.
struct TrackListLine {
  int number = 0;
  QString text;
  bool kept = false;
  bool operator==(const TrackListLine&) const = default;
};

// The sound list in output order: the kept tracks as they will be written,
// then the others in the source's order.
std::vector<TrackListLine> soundListLines(const TDVDItem& item, const SourceTracks& tracks);

// The subtitle list in the source's order, the kept ones marked.
std::vector<TrackListLine> subtitleListLines(const TDVDItem& item, const SourceTracks& tracks);

// The kept numbers with `number` moved one place earlier (`step` -1) or later
// (+1) in output order; unchanged at either end or when it is not kept.
std::vector<int> movedTrack(std::vector<int> numbers, int number, int step);

// The burn choice: "None", then each subtitle track.
QStringList burnEntries(const SourceTracks& tracks);
// The entry the row has: a file's burnt track, a title's subtitle choice.
int burnEntryOf(const TDVDItem& item);
// Applies an entry of the burn choice: a file's burnt track, for a title its
// subtitle list choice, which the title's subpictures are drawn from.
void chooseBurn(TDVDItem& item, int entry);

// The subtitle track the preview draws over a row's picture: a file's burnt
// track (the player counts subtitle streams as the probe does); 0 for a title,
// whose subpictures are drawn into the picture only when it converts.
int previewSubtitleTrack(const TDVDItem& item);

// Keeps every sound and subtitle track of the row.
void keepAllLanguages(TDVDItem& item, const SourceTracks& tracks);

// The row's choice in a few words: "Tracks: default", "Tracks: 3 sound, 1 sub, burnt".
QString trackChoiceCaption(const TDVDItem& item);

}  // namespace ferrowind
