/*
 * Checks the rules behind the track lists without any window: which lines are shown, in what
 * order, and what a move, a burn choice or "all languages" writes into an item. Most checks run on
 * one made-up source of three sounds and two subtitles. Files and titles go through the same
 * functions but store a burnt subtitle in different fields.
 */
#include "dvdtitles/TrackListChoice.h"
#include "sources/TDVDItem.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

SourceTracks threeSounds() {
  SourceTracks tracks;
  tracks.audio = {{1, "aac", 2, 48000, "eng", "English", true, false},
                  {2, "aac", 2, 48000, "fra", "French", false, false},
                  {3, "ac3", 6, 48000, "deu", "", false, false}};
  // The ids 4 and 5 differ from the list positions 1 and 2, so a mix-up of the two shows in the
  // results.
  tracks.subtitles = {{4, "subrip", false, "eng", "", false, true}, {5, "ass", false, "fra", "", false, false}};
  return tracks;
}

std::vector<int> numbersOf(const std::vector<TrackListLine>& lines, bool keptOnly) {
  std::vector<int> numbers;
  for (const TrackListLine& line : lines) {
    if (!keptOnly || line.kept) numbers.push_back(line.number);
  }
  return numbers;
}

TEST(TrackList, TheSoundListShowsTheOutputOrderFirst) {
  TDVDItem item;
  // Track 2 is left out, so it has to follow the kept ones, unmarked.
  item.AudioTracks = {3, 1, 7};  // 7 is not in the source and is not shown
  const std::vector<TrackListLine> lines = soundListLines(item, threeSounds());
  EXPECT_EQ(numbersOf(lines, false), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(numbersOf(lines, true), (std::vector<int>{3, 1}));
  EXPECT_EQ(lines[1].text, "1  eng  aac  2 ch  \"English\"");
  item.SubtitleTracks = {2};
  const std::vector<TrackListLine> subtitles = subtitleListLines(item, threeSounds());
  // Subtitles stay in source order here even though only the second is kept, unlike the sounds
  // above.
  EXPECT_EQ(numbersOf(subtitles, false), (std::vector<int>{1, 2}));
  EXPECT_EQ(numbersOf(subtitles, true), (std::vector<int>{2}));
}

TEST(TrackList, MovesStayAmongTheKeptTracks) {
  // Each case starts from {3, 1, 2}. Moving 1 by -1 swaps it with 3; 3 is already first and 2
  // already last, so they stay, and 5 is not kept, so nothing changes.
  const struct {
    int number;
    int step;
    std::vector<int> after;
  } cases[] = {{1, -1, {1, 3, 2}}, {1, 1, {3, 2, 1}}, {3, -1, {3, 1, 2}}, {2, 1, {3, 1, 2}}, {5, -1, {3, 1, 2}}};
  for (const auto& c : cases) {
    // Gives each case its own number in a failure message: track 1 with step -1 traces as 9, with
    // step 1 as 11.
    SCOPED_TRACE(c.number * 10 + c.step);
    EXPECT_EQ(movedTrack({3, 1, 2}, c.number, c.step), c.after);
  }
}

TEST(TrackList, BurnChoiceAndAllLanguagesForFilesAndTitles) {
  TDVDItem file;
  EXPECT_EQ(burnEntries(threeSounds()), (QStringList{"None", "1  eng  subrip  text  forced", "2  fra  ass  text"}));
  chooseBurn(file, 2);
  // The position in the list is stored, not the stream id, which is 5 for this track.
  EXPECT_EQ(file.BurnSubtitle, 2);
  EXPECT_EQ(burnEntryOf(file), 2);
  EXPECT_EQ(previewSubtitleTrack(file), 2) << "the preview draws what the output burns";
  keepAllLanguages(file, threeSounds());
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(file.SubtitleTracks, (std::vector<int>{1, 2}));
  EXPECT_EQ(trackChoiceCaption(file), "Tracks: 3 sound, 2 sub, burnt");

  // A title's burnt subtitle is its subtitle list choice, with the stream id.
  TDVDItem title;
  title.TitleNumber = 1;
  title.TitleInfo.SubtitleStreamCount = 2;
  title.TitleInfo.SubtitleStreams[0].StreamId = 0x20;
  title.TitleInfo.SubtitleStreams[1].StreamId = 0x21;
  // Nothing has been chosen yet, so the caption says "default" and gives no counts.
  EXPECT_EQ(trackChoiceCaption(title), "Tracks: default");
  chooseBurn(title, 2);
  EXPECT_EQ(title.SubtitleChoice, 2);
  EXPECT_EQ(title.SubtitleId, 0x21);
  EXPECT_EQ(title.BurnSubtitle, 0);
  EXPECT_EQ(burnEntryOf(title), 2);
  // Zero although entry 2 is burnt: a title's choice does not pass through BurnSubtitle.
  EXPECT_EQ(previewSubtitleTrack(title), 0);
  chooseBurn(title, 0);
  EXPECT_EQ(title.SubtitleId, 0);
}

}  // namespace
