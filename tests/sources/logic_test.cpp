#include "sources/ItemJson.h"
#include "sources/ProbeText.h"
#include "profiles/ProfileApply.h"
#include "sources/Resample.h"
#include "sources/TaskListLayout.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TEST(ProbeText, RowValuesComeFromTheProbesFacts) {
  EXPECT_EQ(fileDurationText(65120000), "00:01:05");
  EXPECT_EQ(fileDurationText(5999400), "00:00:05") << "seconds are cut after rounding to the millisecond";
  EXPECT_EQ(fileDurationText(5999600), "00:00:06") << "a length that rounds up to the second";
  EXPECT_EQ(fileDurationText(0), "N/A") << "an unknown length";
  EXPECT_TRUE(isStillPictureLength(40000));
  EXPECT_TRUE(isStillPictureLength(39600));
  EXPECT_FALSE(isStillPictureLength(80000));
  EXPECT_FALSE(isStillPictureLength(0));
}

TEST(ProbeText, BitRateIsTheInputsUnlessTheVideoStreamKnowsBetter) {
  const struct {
    int64_t bitRate;
    int64_t videoStreamRate;
    int64_t kbps;
  } cases[] = {
      {1534000, 0, 1534},
      {1534999, 1000, 1534},          // not above 1000
      {1534000, 1001, 1},             // stream rate wins, integer division
      {1534000, 4999999, 4999},
      {1534000, 5000000, 1534},       // not below 5,000,000
      {0, 0, 0},                      // unknown: 0
      {0, 800000, 800},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sourceBitrateKbps(c.bitRate, c.videoStreamRate), c.kbps) << c.bitRate << " " << c.videoStreamRate;
  }
}

TEST(ProbeText, AspectNamesAndExtensions) {
  EXPECT_EQ(sourceAspectText(16.0 / 9.0, 720, 576), "1.77777777777778");
  // "-1" becomes "0", which in turn becomes width / height.
  EXPECT_EQ(sourceAspectText(-1, 720, 576), "1.25");
  EXPECT_EQ(sourceAspectText(0, 320, 240), "1.33333333333333");
  EXPECT_EQ(sourceAspectText(0, 320, 0), "0");  // no height: no division by zero
  EXPECT_EQ(outputBaseNameFor("/videos/clip.avi", 2), "clip_avi_Output_3");
  EXPECT_EQ(outputBaseNameFor("/videos/my.holiday.v2.mkv", 0), "my_holiday_v2_mkv_Output_1");
  EXPECT_EQ(outputBaseNameFor("/videos/noext", 9), "noext_Output_10");
  EXPECT_EQ(sourceExtensionOf("/videos/clip.Mp4"), "MP4");
  EXPECT_EQ(sourceExtensionOf("/videos.d/noext"), "");
}

TEST(ProfileApply, CopiesTheOutputSettingsOfTheProfile) {
  TFormat profile;
  profile.Name = "iPod Video";
  profile.Extension = ".mp4";
  profile.Width = 320;
  profile.Height = 240;
  profile.VideoBitrate = 768000;
  profile.FrameRate = 29.97;
  profile.SampleRate = 44100;
  profile.AudioBitrate = 128000;
  profile.ChannelCount = 2;
  profile.AudioEncoder = "aac";
  profile.VideoEncoder = "h264";
  TDVDItem item;
  item.SourcePath = "/keep/me";
  applyProfileToNewItem(item, profile, 42);
  EXPECT_EQ(item.ProfileIndex, 42);
  EXPECT_EQ(item.ProfileName, "iPod Video");
  EXPECT_EQ(item.Extension, ".mp4");
  EXPECT_EQ(item.OutputWidth, 320);
  EXPECT_EQ(item.OutputHeight, 240);
  EXPECT_EQ(item.VideoBitrate, 768000);
  EXPECT_DOUBLE_EQ(item.FrameRate, 29.97);
  EXPECT_EQ(item.SampleRate, 44100);
  EXPECT_EQ(item.AudioBitrate, 128000);
  EXPECT_EQ(item.ChannelCount, 2);
  EXPECT_EQ(item.AudioEncoder, "aac");
  EXPECT_EQ(item.VideoEncoder, "h264");
  EXPECT_EQ(item.SourcePath, "/keep/me");
}

TEST(TaskListLayout, ScrollStripAndVisibleRows) {
  EXPECT_FALSE(tasklist::scrollStripFor(2).visible);  // 236 pixels
  EXPECT_EQ(tasklist::scrollStripFor(2).innerHeight, 276);
  EXPECT_TRUE(tasklist::scrollStripFor(3).visible);   // 354 pixels
  EXPECT_EQ(tasklist::scrollStripFor(3).innerHeight, 354);
  EXPECT_FALSE(tasklist::scrollStripFor(0).visible);

  // At most seven rows, from the row the scroll position reaches into.
  auto rows = tasklist::visibleRows(10000, -130);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].row, 1);
  EXPECT_EQ(rows[0].top, -12);
  EXPECT_EQ(rows[6].row, 7);
  EXPECT_EQ(rows[6].top, -12 + 6 * 118);
  rows = tasklist::visibleRows(3, -79);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].top, -79 + 236);
  EXPECT_TRUE(tasklist::visibleRows(0, 0).empty());
  rows = tasklist::visibleRows(10000, -118 * 9995);
  ASSERT_EQ(rows.size(), 5u);  // stops at the last row
  EXPECT_EQ(rows.back().row, 9999);
}

TEST(TaskListLayout, PointerRowsAndTheCheckBoxArea) {
  EXPECT_EQ(tasklist::rowAt(0, 0, 2), 0);
  EXPECT_EQ(tasklist::rowAt(117, 0, 2), 0);
  EXPECT_EQ(tasklist::rowAt(118, 0, 2), 1);
  EXPECT_EQ(tasklist::rowAt(236, 0, 2), -1);  // below the last row
  EXPECT_EQ(tasklist::rowAt(10, 118, 3), 1);
  const struct {
    int x, y, scroll;
    bool hand;
  } cases[] = {
      {30, 50, 0, true},  {16, 50, 0, false}, {17, 50, 0, true},  {52, 50, 0, false},
      {51, 50, 0, true},  {30, 36, 0, false}, {30, 37, 0, true},  {30, 71, 0, true},
      {30, 72, 0, false}, {30, 118 + 50, 0, true}, {30, 50, 118, true},
      {30, 50 + 236, 0, false},  // a third row that does not exist
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tasklist::isOverCheckBox(c.x, c.y, c.scroll, 2), c.hand) << c.x << "," << c.y << "+" << c.scroll;
  }
}

TEST(TaskListLayout, RowModelTextsMarksAndProgress) {
  EXPECT_EQ(tasklist::destinationFormat(".mp4"), "MP4");
  EXPECT_EQ(tasklist::destinationFormat("mp4"), "Unknown");
  EXPECT_EQ(tasklist::progressBarRight(100), 524);  // 522 pixels from x = 2
  EXPECT_EQ(tasklist::progressBarRight(0), 2);
  EXPECT_EQ(tasklist::progressBarRight(50), 263);   // 261 exactly

  TDVDItem item;
  item.FileSizeText = "1.2 MB";
  item.DurationText = "00:00:05";
  item.SourceExtension = "AVI";
  item.SourcePath = "/videos/holiday clip.avi";
  item.TitleInfo.VideoWidth = 320;
  item.TitleInfo.VideoHeight = 240;
  item.SourceWidth = 320;
  item.SourceHeight = 240;
  item.OutputWidth = -1;
  item.OutputHeight = -1;
  item.Extension = ".mp4";
  item.EstimatedSizeText = "0.9 MB";
  item.TrimStart = 1000000;
  item.TrimEnd = 3723000000;
  item.OutputBaseName = "clip_avi_Output_1";
  item.ProgressPercent = 100;
  item.TitleNumber = 4;

  tasklist::RowModel m = tasklist::rowModel(item, 2, true, false);
  ASSERT_EQ(m.facts.size(), 8u);
  EXPECT_EQ(m.facts[0].text, "Size:1.2 MB");
  EXPECT_EQ(m.facts[3].text, "Resolution:320x240");
  EXPECT_EQ(m.facts[5].text, "Duration:01:02:02");
  EXPECT_EQ(m.facts[6].text, "Format:MP4");
  EXPECT_EQ(m.facts[7].text, "Resolution:320x240");  // -1 keeps the source size
  EXPECT_EQ(m.heading.text, "Item 3");
  EXPECT_EQ(m.outputName, "Output File Name:clip_avi_Output_1.mp4");
  EXPECT_EQ(m.outputNameRect.right() + 1, 508);
  EXPECT_EQ(m.effectsMarkX, -1);
  EXPECT_EQ(m.cropMarkX, -1);
  EXPECT_TRUE(m.finishedBar);
  EXPECT_EQ(m.progressRect.width(), 522);
  EXPECT_EQ(m.percentText, "100%");
  EXPECT_EQ(tasklist::rowModel(item, 2, true, true).heading.text, "Title 4");
  // The source column is headed by the file's name; a title's by "Source".
  EXPECT_EQ(m.sourceTitle, "holiday clip.avi");
  EXPECT_EQ(m.destinationTitle, "Destination");
  EXPECT_EQ(tasklist::rowModel(item, 2, true, true).sourceTitle, "Source");

  // Marks: the crop mark moves right of the effects mark.
  item.CropEnabled = true;
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.cropMarkX, 461);
  EXPECT_EQ(m.outputNameRect.right() + 1, 450);
  item.Effects.Blue = -3;
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.effectsMarkX, 461);
  EXPECT_EQ(m.cropMarkX, 490);

  item.OutputWidth = 640;
  item.OutputHeight = 360;
  item.Extension = "mp4";
  item.ProgressPercent = 0;
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.facts[6].text, "Format:Unknown");
  EXPECT_EQ(m.facts[7].text, "Resolution:640x360");
  EXPECT_FALSE(m.finishedBar);
  EXPECT_TRUE(m.percentText.isEmpty());

  // A sound file has no picture on either side, whatever the profile's size.
  item.SourceWidth = item.SourceHeight = 0;
  item.TitleInfo.VideoWidth = item.TitleInfo.VideoHeight = 0;
  item.SourceVideoCodec.clear();
  item.SourceAudioCodec = "mp3";
  m = tasklist::rowModel(item, 0, false, false);
  EXPECT_EQ(m.facts[3].text, "Resolution:Sound only");
  EXPECT_EQ(m.facts[7].text, "Resolution:Sound only");
}

Frame24 filled(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Frame24 f(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = f.pixel(x, y);
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
  return f;
}

TEST(Resample, KeepsFlatColoursAndFitsOnBlack) {
  for (ResampleFilter filter : {ResampleFilter::Bell, ResampleFilter::Hermite}) {
    for (QSize target : {QSize(50, 38), QSize(7, 3), QSize(640, 480), QSize(1, 1)}) {
      const Frame24 out = resample(filled(320, 240, 10, 128, 250), target.width(), target.height(), filter);
      ASSERT_EQ(out.width(), target.width());
      ASSERT_EQ(out.height(), target.height());
      for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
          const uint8_t* p = out.pixel(x, y);
          ASSERT_EQ(p[0], 10);
          ASSERT_EQ(p[1], 128);
          ASSERT_EQ(p[2], 250);
        }
      }
    }
  }
  // A wide picture gets black bands above and below.
  const Frame24 box = fitOnBlack(filled(640, 160, 255, 255, 255), 50, 38, ResampleFilter::Bell);
  ASSERT_EQ(box.width(), 50);
  ASSERT_EQ(box.height(), 38);
  EXPECT_EQ(box.pixel(25, 0)[0], 0);
  EXPECT_EQ(box.pixel(25, 37)[0], 0);
  EXPECT_EQ(box.pixel(25, 19)[0], 255);
  EXPECT_EQ(box.pixel(0, 19)[1], 255);
  // Nothing to scale gives a black box.
  const Frame24 empty = fitOnBlack(Frame24(), 50, 38, ResampleFilter::Bell);
  EXPECT_EQ(empty.width(), 50);
  EXPECT_EQ(empty.pixel(25, 19)[2], 0);
  EXPECT_TRUE(resample(Frame24(), 5, 5, ResampleFilter::Bell).isEmpty());
}

TEST(Resample, BellSmoothsAnEdgeWithoutRinging) {
  // Left half black, right half white; shrunk 4 times.
  Frame24 edge(64, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 32; x < 64; ++x) std::fill_n(edge.pixel(x, y), 3, uint8_t(255));
  }
  for (ResampleFilter filter : {ResampleFilter::Bell, ResampleFilter::Hermite}) {
    const Frame24 out = resample(edge, 16, 1, filter);
    EXPECT_EQ(out.pixel(0, 0)[0], 0);
    EXPECT_EQ(out.pixel(15, 0)[0], 255);
    for (int x = 1; x < 16; ++x) EXPECT_GE(out.pixel(x, 0)[0], out.pixel(x - 1, 0)[0]) << x;  // monotonic
  }
  // Bell spreads the edge over more pixels than Hermite.
  const Frame24 bell = resample(edge, 16, 1, ResampleFilter::Bell);
  const Frame24 hermite = resample(edge, 16, 1, ResampleFilter::Hermite);
  EXPECT_GT(bell.pixel(7, 0)[0], hermite.pixel(7, 0)[0]);
}

TEST(ItemJson, NamesEveryFieldByTheRecordAndLeavesTheThumbnailOut) {
  TDVDItem item;
  item.SourcePath = "/v/clip.avi";
  item.SourceBitrate = 5000000000LL;  // beyond 32 bits
  item.FrameRate = 29.97;
  item.TitleInfo.VideoWidth = 720;
  item.Thumbnail = Frame24(50, 38);
  const QJsonObject json = itemToJson(item);
  EXPECT_EQ(json.size(), 87);
  EXPECT_FALSE(json.contains("Thumbnail"));
  EXPECT_EQ(json["SourcePath"].toString(), "/v/clip.avi");
  EXPECT_EQ(json["SourceBitrate"].toInteger(), 5000000000LL);
  EXPECT_DOUBLE_EQ(json["FrameRate"].toDouble(), 29.97);
  EXPECT_EQ(json["TitleInfo"].toObject()["VideoWidth"].toInt(), 720);
  for (const char* name : {"DurationText", "OutputBaseName", "Checked", "CropBottom", "Volume", "TrimEnd",
                           "FlipVertical", "FlipHorizontal", "ForcedSubtitlesOnly", "Angle"}) {
    EXPECT_TRUE(json.contains(QLatin1String(name))) << name;
  }
}

}  // namespace
