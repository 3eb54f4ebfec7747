/*
 * Backs the track list of a row: it makes the lines to show, changes the order of kept tracks and
 * reads or sets the subtitle that is burnt in. Kept tracks are lists of numbers from 1 in the
 * item, and for sound the order of that list is the output order. The burn choice lives in
 * different fields for DVD titles and for files, so the functions that handle it first ask which
 * of the two the item is.
 */
#include "dvdtitles/TrackListChoice.h"

#include "dvdtitles/DvdStreamChoices.h"
#include "dvdtitles/DvdTitleTracks.h"
#include "sources/TDVDItem.h"

#include <algorithm>

namespace ferrowind {
namespace {

bool contains(const std::vector<int>& numbers, int number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

bool isTitle(const TDVDItem& item) { return item.TitleNumber > 0; }

}  // namespace

// With three tracks and {3, 1} kept, the lines are 3, 1 and then 2, the last one not kept.
std::vector<TrackListLine> soundListLines(const TDVDItem& item, const SourceTracks& tracks) {
  std::vector<TrackListLine> lines;
  const int count = int(tracks.audio.size());
  for (const int number : item.AudioTracks) {
    // A kept number may not exist in this source; it gets no line, and the check keeps the index
    // below within the list.
    if (number < 1 || number > count) continue;
    lines.push_back({number, audioTrackEntry(tracks.audio[size_t(number - 1)], number), true});
  }
  for (int number = 1; number <= count; ++number) {
    if (!contains(item.AudioTracks, number)) {
      lines.push_back({number, audioTrackEntry(tracks.audio[size_t(number - 1)], number), false});
    }
  }
  return lines;
}

std::vector<TrackListLine> subtitleListLines(const TDVDItem& item, const SourceTracks& tracks) {
  std::vector<TrackListLine> lines;
  for (size_t i = 0; i < tracks.subtitles.size(); ++i) {
    const int number = int(i) + 1;
    // The kept numbers only set the mark here; unlike for sound, their order has no effect on the
    // lines.
    lines.push_back({number, subtitleTrackEntry(tracks.subtitles[i], number), contains(item.SubtitleTracks, number)});
  }
  return lines;
}

// Moving 1 by -1 in {3, 1, 2} gives {1, 3, 2}.
std::vector<int> movedTrack(std::vector<int> numbers, int number, int step) {
  const auto at = std::find(numbers.begin(), numbers.end(), number);
  if (at == numbers.end()) return numbers;
  const auto place = at - numbers.begin();
  const auto target = place + step;
  // The signed size lets the target be compared as a signed number; a move past either end leaves
  // the list unchanged.
  if (target < 0 || target >= std::ssize(numbers)) return numbers;
  std::swap(numbers[size_t(place)], numbers[size_t(target)]);
  return numbers;
}

QStringList burnEntries(const SourceTracks& tracks) {
  QStringList entries{QStringLiteral("None")};
  // "None" takes place 0, so the position of each later entry equals its track number.
  for (size_t i = 0; i < tracks.subtitles.size(); ++i) entries << subtitleTrackEntry(tracks.subtitles[i], int(i) + 1);
  return entries;
}

int burnEntryOf(const TDVDItem& item) { return isTitle(item) ? std::max(0, item.SubtitleChoice) : item.BurnSubtitle; }

// For a title this goes through chooseSubtitle, which updates the stream id along with the entry;
// setting SubtitleChoice alone would leave the two out of step.
void chooseBurn(TDVDItem& item, int entry) {
  if (isTitle(item)) {
    chooseSubtitle(item, entry);
  } else {
    item.BurnSubtitle = std::max(0, entry);
  }
}

int previewSubtitleTrack(const TDVDItem& item) { return isTitle(item) ? 0 : std::max(0, item.BurnSubtitle); }

// Both lists are replaced, so an output order chosen earlier for the sound is lost and the
// source's order returns.
void keepAllLanguages(TDVDItem& item, const SourceTracks& tracks) {
  item.AudioTracks = everyTrack(int(tracks.audio.size()));
  item.SubtitleTracks = everyTrack(int(tracks.subtitles.size()));
}

QString trackChoiceCaption(const TDVDItem& item) {
  // An empty sound list reads as "default", and the subtitle and burn parts can still follow it,
  // as in "Tracks: default, 1 sub".
  QString caption = item.AudioTracks.empty() ? QStringLiteral("Tracks: default")
                                             : QStringLiteral("Tracks: %1 sound").arg(item.AudioTracks.size());
  if (!item.SubtitleTracks.empty()) caption += QStringLiteral(", %1 sub").arg(item.SubtitleTracks.size());
  if (burnEntryOf(item) > 0) caption += QStringLiteral(", burnt");
  return caption;
}

}  // namespace ferrowind
