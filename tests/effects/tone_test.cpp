/*
 * Checks the tone effects in two ways: lookup tables against known numbers, then the loops over
 * whole pictures against those tables. The tables are thus the reference, and a change of rounding
 * has to be made in table and loop alike. Saturation is compared with its three steps written out
 * in the test.
 */
#include "support/Pictures.h"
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

// Brightness moves a value part of the way to 255 or 0: 40 at 100 adds 155 x 40 / 256 = 24.2,
// giving 124, and -40 takes off 100 x 40 / 256 = 15.6, giving 85. Contrast works from 128: 40 at
// 100 gives -28 x 40 / 256 = -4.4, cut to -4, so 96.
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
  // Seven pixels are 21 bytes: one twelve-byte step and a tail of nine. Blue 250 + 10 clamps to
  // 255 and green 10 - 20 to 0.
  applyAddChannels(picture, 10, -20, 10);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(pictures::at(picture, x, y), (Bgr{255, 0, 110}));
}

TEST(Saturation, UnchangedAt256GreyAt0AndStrongerAbove) {
  Frame24 picture = pictures::distinct(9, 5);
  const Frame24 before = picture;
  // At 256, W(i) = i x 256 / 256 = i and G = 0, so the channels come back as they were.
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
  // 19 - 29 = -10 clamps to 0, while 39 - 29 = 10 and 119 - 29 = 90 stay.
  EXPECT_EQ(pictures::at(one, 0, 0), (Bgr{0, 10, 90}));
}

}  // namespace

namespace {

// Every byte value in every channel, in many combinations.
Frame24 allValues() {
  Frame24 picture(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = picture.pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      // Since 7 is odd, red takes all 256 values along a row, out of step with blue.
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
    }
  return picture;
}

TEST(ToneEffects, FastLoopsGiveExactlyTheTablesResults) {
  const Frame24 before = allValues();
  for (int amount : {-255, -254, -128, -100, -40, -1, 1, 2, 40, 100, 127, 128, 200, 255}) {
    Frame24 bright = before, contrast = before, added = before;
    applyBrightness(bright, amount);
    applyContrast(contrast, amount);
    // The amounts run red, green, blue, the reverse of the bytes in a pixel. The tables below must
    // repeat the same integer divisions.
    applyAddChannels(added, amount, -amount / 2, amount / 3);
    const ByteTable tb = brightnessTable(amount), tc = contrastTable(amount);
    const ByteTable addBlue = addTable(amount / 3), addGreen = addTable(-amount / 2), addRed = addTable(amount);
    for (int y = 0; y < 256; ++y)
      for (int i = 0; i < 768; ++i) {
        const uint8_t v = before.row(y)[i];
        ASSERT_EQ(bright.row(y)[i], tb[v]) << "Brightness " << amount << " at " << int(v);
        ASSERT_EQ(contrast.row(y)[i], tc[v]) << "Contrast " << amount << " at " << int(v);
        const ByteTable& ta = i % 3 == 0 ? addBlue : i % 3 == 1 ? addGreen : addRed;
        ASSERT_EQ(added.row(y)[i], ta[v]) << "AddChannels " << amount;
      }
  }
  for (int s : {0, 1, 100, 255, 256, 257, 300, 509, 510}) {
    Frame24 saturated = before;
    applySaturation(saturated, s);
    // The three steps as they are defined: W, then G, then each channel.
    int w[256], g[766];
    for (int i = 0; i < 256; ++i) w[i] = (i * s) / 256;
    for (int k = 0; k < 766; ++k) g[k] = k / 3 - w[k / 3];
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint8_t* in = before.pixel(x, y);
        const int k = in[0] + in[1] + in[2];
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(saturated.pixel(x, y)[c], std::clamp(g[k] + w[in[c]], 0, 255)) << "s " << s;
      }
  }
}

}  // namespace
