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
