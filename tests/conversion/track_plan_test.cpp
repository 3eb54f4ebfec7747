#include "conversion/MergedTracks.h"
#include "conversion/TrackPlan.h"
#include "sources/TDVDItem.h"

#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Three sound tracks (the second the source's default), a text and a
// picture subtitle.
SourceTracks sampleTracks() {
  SourceTracks tracks;
  tracks.audio = {{1, "aac", 2, 48000, "eng", "English", false, false},
                  {2, "ac3", 6, 48000, "fra", "", true, false},
                  {3, "aac", 1, 48000, "deu", "", false, false}};
  tracks.subtitles = {{4, "subrip", false, "eng", "", false, true}, {5, "hdmv_pgs_subtitle", true, "fra", "", false, false}};
  return tracks;
}

std::vector<int> numbersOf(const std::vector<PlannedTrack>& tracks) {
  std::vector<int> numbers;
  for (const PlannedTrack& track : tracks) numbers.push_back(track.number);
  return numbers;
}

TEST(TrackPlan, WhatEachContainerKeeps) {
  const struct {
    const char* suffix;
    std::vector<int> audio;
    std::vector<int> subtitles;
    int burn;
    std::vector<int> keptAudio;
    std::vector<int> keptSubtitles;
    const char* subtitleCodec;  // of the first kept subtitle
    const char* note;           // part of the one note, "" for none
    const char* refusal;        // part of the refusal, "" for none
  } cases[] = {
      {"mkv", {3, 1, 2}, {1, 2}, 0, {3, 1, 2}, {1, 2}, "copy", "", ""},
      {"mp4", {1, 3}, {1}, 0, {1, 3}, {1}, "mov_text", "", ""},
      {"mov", {2}, {}, 0, {2}, {}, "", "", ""},
      {"webm", {1}, {1}, 0, {1}, {1}, "webvtt", "", ""},
      // One sound track: the first chosen, and the others told.
      {"avi", {3, 1}, {}, 0, {3}, {}, "", "AVI holds one sound track: track 3 (deu) is kept, 1 left out.", ""},
      {"mpg", {1, 2, 3}, {}, 0, {1}, {}, "", "2, 3 left out", ""},
      // No sound chosen keeps the source's default track.
      {"mkv", {}, {1}, 0, {2}, {1}, "copy", "", ""},
      // A picture subtitle where the container has no place for it.
      {"mp4", {1}, {2}, 0, {}, {}, "", "", "MP4 cannot carry picture subtitles (track 2, hdmv_pgs_subtitle)"},
      {"mp4", {1}, {2}, 2, {1}, {}, "", "", ""},
      {"avi", {1}, {1}, 0, {}, {}, "", "", "AVI cannot carry subtitle tracks (track 1)"},
      {"flv", {1}, {}, 1, {1}, {}, "", "", ""},
      // Numbers the source does not have.
      {"mkv", {4}, {}, 0, {}, {}, "", "", "Sound track 4 is not in the source, which has 3."},
      {"mkv", {1}, {3}, 0, {}, {}, "", "", "Subtitle track 3 is not in the source, which has 2."},
      {"mkv", {}, {}, 3, {}, {}, "", "", "Subtitle track 3 to burn in is not in the source"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.suffix << " audio " << c.audio.size() << " subtitles "
                                      << c.subtitles.size() << " burn " << c.burn);
    TDVDItem item;
    item.AudioTracks = c.audio;
    item.SubtitleTracks = c.subtitles;
    item.BurnSubtitle = c.burn;
    const TrackPlan plan = planTracks(item, sampleTracks(), QString::fromLatin1(c.suffix), true);
    EXPECT_TRUE(plan.chosen);
    EXPECT_TRUE(plan.refusal.contains(QString::fromLatin1(c.refusal))) << plan.refusal.toStdString();
    if (*c.refusal) continue;
    EXPECT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    EXPECT_EQ(numbersOf(plan.audio), c.keptAudio);
    EXPECT_EQ(numbersOf(plan.subtitles), c.keptSubtitles);
    if (!plan.subtitles.empty()) {
      EXPECT_EQ(plan.subtitles.front().codec, c.subtitleCodec);
    }
    if (*c.note) {
      ASSERT_EQ(plan.notes.size(), 1);
      EXPECT_TRUE(plan.notes.front().contains(QString::fromLatin1(c.note))) << plan.notes.front().toStdString();
    } else {
      EXPECT_TRUE(plan.notes.isEmpty());
    }
    EXPECT_EQ(plan.burn.number, c.burn);
  }
}

TEST(TrackPlan, TheFirstSoundIsTheDefaultAndLanguagesTitlesAndForcedFlagsCarryOver) {
  TDVDItem item;
  item.AudioTracks = {3, 1};
  item.SubtitleTracks = {1};
  const TrackPlan plan = planTracks(item, sampleTracks(), "mkv", true);
  ASSERT_EQ(plan.audio.size(), 2u);
  EXPECT_EQ(plan.audio[0], (PlannedTrack{3, 3, {}, "deu", "", true, false}));
  EXPECT_EQ(plan.audio[1], (PlannedTrack{1, 1, {}, "eng", "English", false, false}));
  ASSERT_EQ(plan.subtitles.size(), 1u);
  EXPECT_EQ(plan.subtitles[0], (PlannedTrack{1, 4, "copy", "eng", "", false, true}));
}

TEST(TrackPlan, NoChoiceLeavesTheOutputAsItWasAndSilentOutputsKeepNoSound) {
  TDVDItem item;
  EXPECT_FALSE(planTracks(item, sampleTracks(), "mkv", true).chosen);
  item.AudioTracks = {1, 2};
  item.BurnSubtitle = 2;
  const TrackPlan plan = planTracks(item, sampleTracks(), "mp4", false);
  EXPECT_TRUE(plan.audio.empty());
  EXPECT_EQ(plan.burn, (PlannedBurn{2, 5, true}));
}

TEST(TrackPlan, TimedTextFromAnMp4BecomesSubRipInMatroska) {
  SourceTracks tracks;
  tracks.subtitles = {{2, "mov_text", false, "eng", "", false, false}};
  TDVDItem item;
  item.SubtitleTracks = {1};
  EXPECT_EQ(planTracks(item, tracks, "mkv", true).subtitles.at(0).codec, "srt");
  EXPECT_EQ(planTracks(item, tracks, "mp4", true).subtitles.at(0).codec, "mov_text");
}

}  // namespace

// A merge fills each chosen track from every input: the same number where the
// languages agree, else the input's track of that language, else nothing for
// its span (said); a subtitle only where it can be written as the first's.
TEST(MergedTracks, EachInputFillsTheTracksItHasAndTheOthersAreSaid) {
  TDVDItem first;
  first.AudioTracks = {2, 1};       // fra, eng
  first.SubtitleTracks = {1};       // subrip eng
  SourceTracks swapped;             // eng, fra: the languages find their own
  swapped.audio = {{7, "aac", 2, 48000, "eng", "", true, false}, {8, "aac", 2, 48000, "fra", "", false, false}};
  swapped.subtitles = {{9, "ass", false, "eng", "", false, false}};
  SourceTracks unstated;            // one unstated sound: fills track 1
  unstated.audio = {{1, "aac", 2, 48000, "", "", true, false}};
  SourceTracks title;               // a title listing a French sound it does not carry
  title.audio = {{0x80, "ac3", 2, 48000, "eng", "", true, false}, {0x81, "ac3", 2, 48000, "fra", "", false, false}};
  const struct {
    const char* suffix;
    std::vector<MergeInputStreams> streams;
    int subtitleTracks;
    std::vector<const char*> notes;
  } cases[] = {
      // Copied text must be of the first's codec: ASS is not SubRip.
      {"mkv",
       {{{2, 1}, {4}}, {{8, 7}, {-1}}, {{-1, 1}, {-1}}, {{-1, 0x80}, {}}},
       1,
       {"swapped.mkv has no subtitle track 1 (eng) that fits", "unstated.mkv has no sound track 2 (fra)",
        "unstated.mkv has no subtitle track 1", "Title 1 has no sound track 2 (fra)",
        "Title 1: subpictures of a DVD title are not kept"}},
      // Timed text takes any text.
      {"mp4",
       {{{2, 1}, {4}}, {{8, 7}, {9}}, {{-1, 1}, {-1}}, {{-1, 0x80}, {}}},
       1,
       {"unstated.mkv has no sound track 2 (fra)", "unstated.mkv has no subtitle track 1",
        "Title 1 has no sound track 2 (fra)", "Title 1: subpictures of a DVD title are not kept"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suffix);
    const std::vector<MergeSource> sources{{"first.mkv", sampleTracks(), false, {}},
                                           {"swapped.mkv", swapped, false, {}},
                                           {"unstated.mkv", unstated, false, {}},
                                           {"Title 1", title, true, {0x80, 0xe0}}};
    MergedTrackPlan plan = planMergedTracks(first, sources, QString::fromLatin1(c.suffix), true);
    ASSERT_TRUE(plan.chosen);
    ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    ASSERT_EQ(plan.inputs.size(), c.streams.size());
    for (size_t i = 0; i < c.streams.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(plan.inputs[i].audio, c.streams[i].audio);
      if (!c.streams[i].subtitles.empty()) {
        EXPECT_EQ(plan.inputs[i].subtitles, c.streams[i].subtitles);
      }
    }
    ASSERT_EQ(plan.tracks.size(), 2u + size_t(c.subtitleTracks));
    EXPECT_EQ(plan.tracks[0].language, "fra");
    EXPECT_TRUE(plan.tracks[0].isDefault);
    EXPECT_FALSE(plan.tracks[1].isDefault);
    EXPECT_EQ(plan.notes.size(), qsizetype(c.notes.size())) << plan.notes.join('\n').toStdString();
    for (const char* note : c.notes) {
      EXPECT_TRUE(plan.notes.join('\n').contains(QString::fromLatin1(note))) << note;
    }
  }
}
