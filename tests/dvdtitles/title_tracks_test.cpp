/*
 * Turns hand-made stream data into source tracks and checks their codecs, languages and ids. A
 * title's tracks come from its stream table and a file's from its probe, both through the same
 * call. The menu helpers are checked on literal values, without an item.
 */
#include "dvdtitles/DvdTitleTracks.h"
#include "sources/TDVDItem.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ferrowind;

namespace {

TEST(TitleTracks, ATitlesListsAsTracksWithCodecsFromTheirIds) {
  TDVDTitleInfo info{};
  info.AudioStreamCount = 3;
  const int ids[] = {0x80, 0x89, 0xC0};
  const char* languages[] = {"en", "de", "???"};
  for (int i = 0; i < 3; ++i) {
    info.AudioStreams[i].StreamId = ids[i];
    info.AudioStreams[i].Channels = 2 + i;
    std::strcpy(info.AudioStreams[i].Language, languages[i]);
  }
  info.SubtitleStreamCount = 1;
  info.SubtitleStreams[0].StreamId = 0x20;
  std::strcpy(info.SubtitleStreams[0].Language, "fr");
  TDVDItem title;
  title.TitleNumber = 1;
  title.TitleInfo = info;
  const SourceTracks tracks = itemSourceTracks(title);
  ASSERT_EQ(tracks.audio.size(), 3u);
  EXPECT_EQ(tracks.audio[0], (SourceAudioTrack{0x80, "ac3", 2, 48000, "eng", "", true, false}));
  EXPECT_EQ(tracks.audio[1].codec, "dts");
  EXPECT_EQ(tracks.audio[1].language, "deu");
  EXPECT_EQ(tracks.audio[2].codec, "mp2");
  EXPECT_EQ(tracks.audio[2].language, "");
  ASSERT_EQ(tracks.subtitles.size(), 1u);
  EXPECT_EQ(tracks.subtitles[0], (SourceSubtitleTrack{0x20, "dvd_subtitle", true, "fra", "", false, false}));

  // A file's are its probed lists.
  TDVDItem file;
  // Without a probe the lists are empty.
  EXPECT_EQ(itemSourceTracks(file), SourceTracks{});
  file.SourceProbe = KnownInput{};
  file.SourceProbe->facts.tracks.audio = {tracks.audio[1]};
  EXPECT_EQ(itemSourceTracks(file), file.SourceProbe->facts.tracks);
}

TEST(TitleTracks, MenuEntriesTogglesAndEveryTrack) {
  EXPECT_EQ(audioTrackEntry({1, "aac", 2, 48000, "fra", "French", false, false}, 2), "2  fra  aac  2 ch  \"French\"");
  // The leading number is the position passed in, 1, and not the stream id 3. An empty language
  // reads "und" and an empty title adds no quotes.
  EXPECT_EQ(subtitleTrackEntry({3, "subrip", false, "", "", false, true}, 1), "1  und  subrip  text  forced");
  // A newly chosen track goes to the end, so the list keeps the order of choosing.
  EXPECT_EQ(toggledTrack({1, 3}, 2), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(toggledTrack({1, 3}, 1), (std::vector<int>{3}));
  EXPECT_EQ(everyTrack(3), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(everyTrack(0).empty());
}

}  // namespace
