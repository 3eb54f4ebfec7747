#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "dvdtitles/DvdTitleItem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ferrowind;

void setLanguage(char (&field)[64], const char* text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text, sizeof field - 1);
}

TDVDTitleInfo twoAudioTitle() {
  TDVDTitleInfo info{};
  info.TitleSeconds = 120;
  info.VideoWidth = 720;
  info.VideoHeight = 576;
  info.ChapterCount = 5;
  info.AudioStreamCount = 2;
  info.AudioStreams[0].StreamId = 0x80;
  info.AudioStreams[0].Channels = 6;
  setLanguage(info.AudioStreams[0].Language, "en");
  info.AudioStreams[1].StreamId = 0x8A;
  info.AudioStreams[1].Channels = 1;
  setLanguage(info.AudioStreams[1].Language, "???");
  info.SubtitleStreamCount = 1;
  info.SubtitleStreams[0].StreamId = 0x2F;
  setLanguage(info.SubtitleStreams[0].Language, "fr");
  return info;
}

TEST(DvdStreamChoices, ListsStreamsAfterDisableWithUpperCaseIds) {
  const TDVDTitleInfo info = twoAudioTitle();
  EXPECT_EQ(audioEntries(info), (QStringList{"Disable", "en[0x80]", "Unknow[0x8A]"}));
  EXPECT_EQ(subtitleEntries(info), (QStringList{"Disable", "fr[0x2F]"}));
  const TDVDTitleInfo empty{};
  EXPECT_EQ(audioEntries(empty), QStringList{"N/A"});
  EXPECT_EQ(subtitleEntries(empty), QStringList{"N/A"});
}

TEST(DvdStreamChoices, ChoicesSetStreamIdsAndDownMix) {
  TDVDItem item;
  item.TitleInfo = twoAudioTitle();
  struct Case {
    int entry;
    int audioId;
    int channels;
  };
  for (const Case& c : {Case{1, 0x80, 2}, Case{2, 0x8A, 1}, Case{0, 0, 0}}) {
    chooseAudio(item, c.entry);
    EXPECT_EQ(item.AudioTrackChoice, c.entry);
    EXPECT_EQ(item.AudioId, c.audioId) << c.entry;
    EXPECT_EQ(item.AudioChannels, c.channels) << c.entry;
  }
  chooseSubtitle(item, 1);
  EXPECT_EQ(item.SubtitleChoice, 1);
  EXPECT_EQ(item.SubtitleId, 0x2F);
  chooseSubtitle(item, 0);
  EXPECT_EQ(item.SubtitleId, 0);
  // An entry past the table (a stale position) chooses nothing.
  chooseSubtitle(item, 5);
  EXPECT_EQ(item.SubtitleId, 0);
  EXPECT_EQ(deliveredChannels(6), 2);
  EXPECT_EQ(deliveredChannels(2), 2);
  EXPECT_EQ(deliveredChannels(1), 1);
}

TEST(DvdTitleItem, FillsATitleAfterTheLongestRule) {
  TitleItemSetup setup;
  setup.source = "/discs/movie/";
  setup.labelForNames = labelForNames("MY/DISC:1");
  setup.longestSeconds = 120;
  TDVDItem item;
  fillTitleItem(item, twoAudioTitle(), 3, setup);
  EXPECT_TRUE(item.Checked);
  EXPECT_EQ(item.DurationMicros, 120000000);
  EXPECT_EQ(item.DurationText, "00:02:00");
  EXPECT_EQ(item.OutputBaseName, "MY_DISC_1_Title4");
  EXPECT_EQ(item.OutputFileName, item.OutputBaseName);
  EXPECT_EQ(item.TitleNumber, 4);
  EXPECT_EQ(item.FromChapter, 1);
  EXPECT_EQ(item.ToChapter, 5);
  EXPECT_EQ(item.AudioId, 0x80);
  EXPECT_EQ(item.AudioChannels, 2);
  EXPECT_EQ(item.AudioTrackChoice, 1);
  EXPECT_EQ(item.SubtitleId, 0);
  EXPECT_EQ(item.SourceExtension, "DVD");
  EXPECT_EQ(item.StatusText, "Ready");
  EXPECT_EQ(item.TrimEnd, item.DurationMicros);
  EXPECT_EQ(item.Volume, -1);
  EXPECT_EQ(item.SourceWidth, 720);
  EXPECT_EQ(item.DvdSource, "/discs/movie/");

  setup.labelForNames.clear();
  setup.longestSeconds = 120.04;
  fillTitleItem(item, twoAudioTitle(), 0, setup);
  EXPECT_FALSE(item.Checked);
  EXPECT_EQ(item.OutputBaseName, "_Title1");
  EXPECT_EQ(dvdInputText(titleProbeInput(item, "/discs/movie/", 2)),
            "opendvd:/discs/movie/|Title=1,FromChapter=2,ToChapter=5,AudioID=128,SubtitleID=0,AudioChannels=2,"
            "Deinterlace=0");
}

TEST(DvdTitleItem, OnlyTheLongestTitlesMakeTheMainMovie) {
  TDVDTitleInfo a{}, b{}, c{};
  a.TitleSeconds = 30;
  b.TitleSeconds = 90.5;
  c.TitleSeconds = 90.5;
  const double longest = longestTitleSeconds({a, b, c});
  EXPECT_EQ(longest, 90.5);
  EXPECT_FALSE(titleListed(a, longest, DvdLoadMode::MainMovie));
  EXPECT_TRUE(titleListed(b, longest, DvdLoadMode::MainMovie));
  EXPECT_TRUE(titleListed(c, longest, DvdLoadMode::MainMovie));
  EXPECT_TRUE(titleListed(a, longest, DvdLoadMode::AllMovies));
  EXPECT_EQ(longestTitleSeconds({}), 0);
}

TEST(DvdTitleItem, ProbeValuesGiveRatesSizesAndAspect) {
  struct Case {
    int64_t streamRate;
    QString info;
    int64_t sourceBitrate;
  };
  const Case cases[] = {
      {4000000, "  Duration: 00:02:00.000, start: 0.000000, bitrate: 6000 kb/s\r\n", 4000000},
      {0, "  Duration: 00:02:00.000, start: 0.000000, bitrate: 6000 kb/s\r\n", 6000000},
      {0, "  Duration: 00:02:00.000, start: 0.000000, bitrate: 9800 kb/s\r\n", 7500000},
      {8000000, "  Duration: 00:02:00.000, start: 0.000000, bitrate: N/A\r\n", 7500000},
      {900, "  Duration: 00:02:00.000, start: 0.000000, bitrate: N/A\r\n", 0},
  };
  for (const Case& c : cases) {
    TDVDItem item;
    item.DurationMicros = 120000000;
    TitleProbeValues values;
    values.videoStreamBitRate = c.streamRate;
    values.infoText = c.info;
    values.channels = 6;
    values.displayAspect = 16.0 / 9.0;
    applyTitleProbe(item, values);
    EXPECT_EQ(item.SourceBitrate, c.sourceBitrate) << c.info.toStdString() << c.streamRate;
    EXPECT_EQ(item.SourceAudioBitrate, 384000);
  }
  TDVDItem item;
  item.DurationMicros = 100000000;
  TitleProbeValues values;
  values.videoStreamBitRate = 4000000;
  values.channels = 2;
  applyTitleProbe(item, values);
  EXPECT_EQ(item.SourceAudioBitrate, 128000);
  EXPECT_EQ(item.SourceAspectText, "-1");
  // (128000 + 4000000) / 8000 kB/s for 100 s.
  EXPECT_EQ(item.FileSizeText, "51.6 MB");
}

}  // namespace
