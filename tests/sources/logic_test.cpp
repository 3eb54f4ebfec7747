/*
 * Checks the conversions between a probed source, a profile and an item, which need no media file.
 * Lengths, rates, aspects and paths become the values of a source row, a profile's output settings
 * are copied into an item, and an item is turned into JSON. Each test passes literals and compares
 * exact results; they share no state and can run in any order.
 */
#include "sources/ItemJson.h"
#include "sources/SourceRowValues.h"
#include "profiles/ProfileApply.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TEST(SourceRowValues, RowValuesComeFromTheProbesFacts) {
  // Lengths are in microseconds: 65,120,000 is 65.12 seconds, shown as one minute and five.
  EXPECT_EQ(fileDurationText(65120000), "00:01:05");
  EXPECT_EQ(fileDurationText(5999400), "00:00:05") << "seconds are cut after rounding to the millisecond";
  EXPECT_EQ(fileDurationText(5999600), "00:00:06") << "a length that rounds up to the second";
  EXPECT_EQ(fileDurationText(0), "N/A") << "an unknown length";
  EXPECT_TRUE(isStillPictureLength(40000));
  // A little under 40,000 must count too, so an exact comparison would not do; 0 is an unknown
  // length, not a still.
  EXPECT_TRUE(isStillPictureLength(39600));
  EXPECT_FALSE(isStillPictureLength(80000));
  EXPECT_FALSE(isStillPictureLength(0));
}

TEST(SourceRowValues, BitRateIsTheInputsUnlessTheVideoStreamKnowsBetter) {
  // The stream's rate is taken only strictly between 1000 and 5,000,000 bit/s, and it also fills
  // in for an unknown input rate. Division by 1000 cuts: 1,534,999 gives 1534.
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

TEST(SourceRowValues, AspectNamesAndExtensions) {
  EXPECT_EQ(sourceAspectText(16.0 / 9.0, 720, 576), "1.77777777777778");
  // "-1" becomes "0", which in turn becomes width / height.
  EXPECT_EQ(sourceAspectText(-1, 720, 576), "1.25");
  EXPECT_EQ(sourceAspectText(0, 320, 240), "1.33333333333333");
  EXPECT_EQ(sourceAspectText(0, 320, 0), "0");  // no height: no division by zero
  // The number is the row plus one. The extension's dot becomes an underscore too, so clip.avi and
  // clip.mp4 get different names.
  EXPECT_EQ(outputBaseNameFor("/videos/clip.avi", 2), "clip_avi_Output_3");
  EXPECT_EQ(outputBaseNameFor("/videos/my.holiday.v2.mkv", 0), "my_holiday_v2_mkv_Output_1");
  EXPECT_EQ(outputBaseNameFor("/videos/noext", 9), "noext_Output_10");
  EXPECT_EQ(sourceExtensionOf("/videos/clip.Mp4"), "MP4");
  // A dot in a folder's name is no extension.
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
  // Set beforehand to show that applying a profile leaves the source alone.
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


TEST(ItemJson, NamesEveryFieldByTheRecordAndLeavesTheThumbnailOut) {
  TDVDItem item;
  item.SourcePath = "/v/clip.avi";
  item.SourceBitrate = 5000000000LL;  // beyond 32 bits
  item.FrameRate = 29.97;
  item.TitleInfo.VideoWidth = 720;
  // Given a picture so that its absence from the JSON cannot come from being empty.
  item.Thumbnail = Frame24(50, 38);
  const QJsonObject json = itemToJson(item);
  // Counts top-level names, with TitleInfo as one; a field added to the JSON changes this number.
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
