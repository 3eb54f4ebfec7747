// Frame rates written as the exact fractions players count in, and the
// levels device pictures declare.
#include "conversion/DeviceVideo.h"
#include "conversion/RateText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ferrowind;

namespace {

// The decimals people type are taken for the NTSC fractions they stand for: 29.97 gives
// 30000/1001, the same text as the exact quotient. A value near such a rate but not one of them
// stays itself: 24.96 is 2496/100, reduced to 624/25. A denominator of 1 is dropped, and a rate
// that is zero, negative or infinite gives empty text.
TEST(RateText, DecimalRatesBecomeTheirExactFractions) {
  const struct {
    double fps;
    const char* text;
  } cases[] = {
      {25, "25"},           {29.97, "30000/1001"},     {30000.0 / 1001, "30000/1001"}, {23.976, "24000/1001"},
      {59.94, "60000/1001"}, {14.985, "15000/1001"},    {24000.0 / 1001, "24000/1001"}, {12.5, "25/2"},
      {24.96, "624/25"},    {50, "50"},                {0, ""},                       {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(exactRateText(c.fps), QString::fromLatin1(c.text)) << c.fps;
  EXPECT_EQ(exactRateText(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(rationalRateText(30000, 1001), "30000/1001");
  EXPECT_EQ(rationalRateText(50, 2), "25");
  EXPECT_EQ(rationalRateText(0, 1), "");
}

// A level follows from 16x16 blocks per second as well as picture size. 480x800 is 30 x 50 = 1500
// blocks: at 25 fps that makes 37500, within level 3's 40500, but at 29.97 about 44955, so 3.1.
// Empty words mean that no level is stated.
TEST(DeviceVideo, SmallScreenH264IsMainAtTheLevelItsPictureNeeds) {
  const struct {
    const char* engine;
    FrameSize frame;
    double fps;
    const char* words;
  } cases[] = {
      {"libx264", {176, 144}, 15, "-profile:v main -level:v 1.3"},
      {"libx264", {320, 240}, 30000.0 / 1001, "-profile:v main -level:v 1.3"},
      {"libx264", {480, 360}, 25, "-profile:v main -level:v 2.1"},
      {"libx264", {640, 480}, 30000.0 / 1001, "-profile:v main -level:v 3"},
      {"libx264", {854, 480}, 30000.0 / 1001, "-profile:v main -level:v 3.1"},
      {"libx264", {480, 800}, 25, "-profile:v main -level:v 3"},
      {"libx264", {480, 800}, 30000.0 / 1001, "-profile:v main -level:v 3.1"},
      {"libx264", {1280, 720}, 30, ""},
      {"mpeg4", {176, 144}, 15, "-level 1"},
      {"mpeg4", {320, 240}, 15000.0 / 1001, "-level 2"},
      {"mpeg4", {640, 480}, 30000.0 / 1001, "-level 4"},
      {"mpeg4", {720, 576}, 25, "-level 5"},
      {"mpeg4", {1280, 720}, 30, "-level 6"},
      {"libxvid", {640, 480}, 25, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(deviceLevelWords(QString::fromLatin1(c.engine), c.frame, c.fps), QString::fromLatin1(c.words))
        << c.engine << " " << c.frame.width << "x" << c.frame.height;
  }
}

}  // namespace
