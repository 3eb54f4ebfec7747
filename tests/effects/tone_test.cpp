#include "Pictures.h"
#include "effects/ToneEffects.h"

#include <gtest/gtest.h>

using namespace ferrowind;
using pictures::Bgr;

namespace {

struct TableCase {
  const char* effect;
  int amount;
  int input;
  int expected;
};

TEST(ToneTables, EndPointsAndTruncation) {
  const TableCase cases[] = {
      {"brightness", 255, 0, 254},   {"brightness", 255, 255, 255}, {"brightness", -255, 255, 1},
      {"brightness", -255, 0, 0},    {"brightness", 40, 100, 124},  {"brightness", -40, 100, 85},
      {"contrast", 255, 0, 0},       {"contrast", 255, 200, 255},   {"contrast", -255, 0, 127},
      {"contrast", -255, 255, 129},  {"contrast", 40, 100, 96},     {"contrast", 40, 127, 127},
      // D = -49.6 must truncate toward zero to -49 (flooring would give 205).
      {"contrast", -100, 255, 206},  {"contrast", -100, 0, 50},     {"contrast", 100, 126, 126},
      {"add", 255, 10, 255},    {"add", -20, 10, 0},           {"add", -20, 200, 180},
  };
  for (const TableCase& c : cases) {
    const std::string effect = c.effect;
    const ByteTable table = effect == "brightness" ? brightnessTable(c.amount)
                            : effect == "contrast" ? contrastTable(c.amount)
                                                   : addTable(c.amount);
    EXPECT_EQ(table[c.input], c.expected) << effect << "(" << c.amount << ") at " << c.input;
  }
}

TEST(ToneEffects, TablesReachEveryChannelOfEveryPixelAndNoPadding) {
  // Width 3 leaves three padding bytes per row; they must stay as they were.
  Frame24 picture = pictures::distinct(3, 2);
  for (int y = 0; y < 2; ++y) picture.row(y)[9] = picture.row(y)[10] = picture.row(y)[11] = 0x5A;
  const Frame24 before = picture;
  applyBrightness(picture, -255);
  const ByteTable table = brightnessTable(-255);
  for (int y = 0; y < 2; ++y) {
    for (int i = 0; i < 9; ++i) EXPECT_EQ(picture.row(y)[i], table[before.row(y)[i]]);
    for (int i = 9; i < 12; ++i) EXPECT_EQ(picture.row(y)[i], 0x5A);
  }
}

TEST(ToneEffects, AddChannelsHasOneTablePerChannel) {
  // Wide enough for the twelve-byte steps and the tail.
  Frame24 picture = pictures::uniform(7, 2, Bgr{250, 10, 100});
  applyAddChannels(picture, 10, -20, 10);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(pictures::at(picture, x, y), (Bgr{255, 0, 110}));
}

TEST(Saturation, UnchangedAt256GreyAt0AndStrongerAbove) {
  Frame24 picture = pictures::distinct(9, 5);
  const Frame24 before = picture;
  applySaturation(picture, 256);
  EXPECT_TRUE(picture == before);

  applySaturation(picture, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      const Bgr b = pictures::at(before, x, y);
      const int g = (b.blue + b.green + b.red) / 3;
      EXPECT_EQ(pictures::at(picture, x, y), (Bgr{g, g, g})) << x << "," << y;
    }

  // Worked out by hand: k = 90, W(30) = 59, G = -29; W(10) = 19, W(20) = 39, W(60) = 119.
  Frame24 one = pictures::make({{Bgr{10, 20, 60}}});
  applySaturation(one, 510);
  EXPECT_EQ(pictures::at(one, 0, 0), (Bgr{0, 10, 90}));
}

}  // namespace
