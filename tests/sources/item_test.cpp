#include "sources/ItemList.h"
#include "sources/TDVDItem.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TDVDItem itemWith(int64_t durationMicros, int64_t videoBitrate, int64_t sourceBitrate,
                  int64_t audioBitrate, int64_t sourceAudioBitrate, const char* videoEncoder = "") {
  TDVDItem item;
  item.DurationMicros = durationMicros;
  item.VideoBitrate = videoBitrate;
  item.SourceBitrate = sourceBitrate;
  item.AudioBitrate = audioBitrate;
  item.SourceAudioBitrate = sourceAudioBitrate;
  item.VideoEncoder = videoEncoder;
  return item;
}

constexpr int64_t kMinute = 60000000LL;

TEST(EstimatedSize, FollowsTheRatesOfTheItemOrItsSource) {
  const struct {
    TDVDItem item;
    SourceKind kind;
    const char* text;
  } cases[] = {
      // 90 minutes at 1,500,000 + 128,000 bit/s: 1098.9 MB.
      {itemWith(90 * kMinute, 1500000, 0, 128000, 0), SourceKind::File, "1.1 GB"},
      // Keeping the source's video and audio rates.
      {itemWith(10 * kMinute, -1, 2000000, -1, 192000), SourceKind::File, "164.4 MB"},
      {itemWith(0, 1500000, 0, 128000, 0), SourceKind::File, "0.0 MB"},
      // 999.95 MB and more shows as GB only from 1000 MB.
      {itemWith(8000000, 1000000000, 0, 0, 0), SourceKind::File, "1.0 GB"},
      {itemWith(7992000, 1000000000, 0, 0, 0), SourceKind::File, "999.0 MB"},
      // DVD titles: H264 / AVC1 guess 3 Mbit/s, others 0.8 of the source.
      {itemWith(10 * kMinute, -1, 5000000, -1, 0, "H264"), SourceKind::DvdTitle, "225.0 MB"},
      {itemWith(10 * kMinute, -1, 5000000, -1, 0, "AVC1"), SourceKind::DvdTitle, "225.0 MB"},
      {itemWith(10 * kMinute, -1, 5000000, -1, 0, "XVID"), SourceKind::DvdTitle, "300.0 MB"},
      {itemWith(10 * kMinute, -1, 5000000, -1, 0, "h264"), SourceKind::DvdTitle, "300.0 MB"},
      // The same item as a file keeps the source's whole rate.
      {itemWith(10 * kMinute, -1, 5000000, -1, 0, "H264"), SourceKind::File, "375.0 MB"},
      // An explicit rate wins in both branches.
      {itemWith(10 * kMinute, 1000000, 5000000, 128000, 0, "H264"), SourceKind::DvdTitle, "84.6 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(estimatedSizeText(c.item, c.kind), c.text) << c.text;
}

// Outputs that keep the sound's rate write what their format writes: WAV its
// 16-bit samples, FLAC about 60 % of them; a sound file brings no picture.
TEST(EstimatedSize, KeptSoundRatesAreTheOutputFormatsOwn) {
  TDVDItem wav = itemWith(10 * kMinute, 0, 0, -1, 128000);
  wav.Extension = ".wav";
  wav.SourceSampleRate = 44100;
  wav.SourceChannels = 2;
  wav.SampleRate = -1;
  wav.ChannelCount = -1;
  EXPECT_EQ(estimatedSizeText(wav, SourceKind::File), "105.8 MB");  // 1411.2 kbit/s
  TDVDItem flac = wav;
  flac.Extension = ".flac";
  EXPECT_EQ(estimatedSizeText(flac, SourceKind::File), "63.5 MB");
  TDVDItem mp3 = wav;
  mp3.Extension = ".mp3";
  EXPECT_EQ(estimatedSizeText(mp3, SourceKind::File), "9.6 MB");  // the source's 128 kbit/s

  TDVDItem sound = itemWith(10 * kMinute, 1500000, 0, 128000, 128000);
  sound.SourceAudioCodec = "mp3";
  EXPECT_EQ(estimatedSizeText(sound, SourceKind::File), "9.6 MB") << "no picture rate for a sound file";
  EXPECT_EQ(writtenSizeText(23456789), "23.5 MB");
  EXPECT_EQ(writtenSizeText(1234567890), "1.2 GB");
}

TEST(Item, StartsZeroedWithTheRecordLayoutOfThePlugIn) {
  TDVDItem item;
  EXPECT_EQ(item.TitleInfo.TitleSeconds, 0.0);
  EXPECT_EQ(item.TitleInfo.AudioStreamCount, 0);
  EXPECT_FALSE(item.Checked);
  EXPECT_TRUE(item.SourcePath.isEmpty());
  EXPECT_TRUE(item.Thumbnail.isEmpty());
  EXPECT_FALSE(item.hasAnyEffect());
  item.Effects.Blue = -1;
  EXPECT_TRUE(item.hasAnyEffect());
  // A flip alone changes the picture as much as a value does.
  item.Effects.Blue = 0;
  item.FlipVertical = true;
  EXPECT_TRUE(item.hasAnyEffect());
}

TEST(ItemListTest, KeepsRowOrderAndACurrentRowInsideTheList) {
  ItemList list;
  EXPECT_EQ(list.currentRow(), -1);
  EXPECT_EQ(list.at(0), nullptr);
  for (const char* path : {"/a.mp4", "/b.mp4", "/c.mp4"}) list.addNew().SourcePath = path;
  ASSERT_EQ(list.count(), 3);
  EXPECT_TRUE(list.containsSource("/b.mp4"));
  EXPECT_FALSE(list.containsSource("/B.mp4"));

  list.setCurrentRow(2);
  EXPECT_TRUE(list.removeAt(2));  // deleting the last row moves the current row up
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_EQ(list.current()->SourcePath, "/b.mp4");
  EXPECT_TRUE(list.removeAt(0));  // a row above the current one shifts it
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_EQ(list.current()->SourcePath, "/b.mp4");
  EXPECT_FALSE(list.removeAt(5));
  list.setCurrentRow(7);
  EXPECT_EQ(list.currentRow(), -1);
  list.setDvdMode(true);
  EXPECT_EQ(list.kind(), SourceKind::DvdTitle);
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.currentRow(), -1);
}

}  // namespace
