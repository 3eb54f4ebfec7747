#include "support/Pictures.h"
#include "effects/NeighbourhoodEffects.h"

#include <gtest/gtest.h>

using namespace ferrowind;
using pictures::Bgr;

namespace {

TEST(Mosaic, OneTakesTheLowerRightNeighbourWithEdgeRules) {
  const Frame24 before = pictures::distinct(4, 3);
  Frame24 picture = before;
  applyMosaic(picture, 1, 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      // Last column: the pixel below; last row: the pixel to the right.
      const int sx = x + 1 < 4 ? x + 1 : 3;
      const int sy = y + 1 < 3 ? y + 1 : 2;
      EXPECT_EQ(pictures::at(picture, x, y), pictures::at(before, sx, sy)) << x << "," << y;
    }
}

TEST(Mosaic, BlocksStopOneBeforeTheLastColumnAndRow) {
  // Width 10, height 6, blocks of 4: block columns 0-3, 4-7, 8 (column 9
  // kept); block rows 0-3, 4 (row 5 kept). Samples at +2, clamped to the edge.
  const Frame24 before = pictures::distinct(10, 6);
  Frame24 picture = before;
  applyMosaic(picture, 4, 4);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      Bgr expected = pictures::at(before, x, y);
      if (x <= 8 && y <= 4) {
        const int sx = x < 8 ? (x / 4) * 4 + 2 : 9;
        const int sy = y < 4 ? 2 : 5;
        expected = pictures::at(before, sx, sy);
      }
      EXPECT_EQ(pictures::at(picture, x, y), expected) << x << "," << y;
    }
}

TEST(Mosaic, NothingBelowOne) {
  const Frame24 before = pictures::distinct(5, 5);
  Frame24 picture = before;
  applyMosaic(picture, 0, 3);
  applyMosaic(picture, 3, 0);
  EXPECT_TRUE(picture == before);
}

TEST(SplitBlur, ReadsSeeValuesAlreadyWritten) {
  // Worked out by hand, s = 1. Row 0 reads itself as row B: pixel 1 uses the
  // new 80 of pixel 0, pixel 2 the new 120 of pixel 1. Row 1 reads itself as
  // row A and the new row 0 as row B.
  Frame24 picture = pictures::grey({{0, 40, 80}, {120, 160, 200}});
  applySplitBlur(picture, 1);
  EXPECT_EQ(pictures::greyLevels(picture), (std::vector<std::vector<int>>{{80, 120, 140}, {120, 135, 148}}));
  EXPECT_TRUE(pictures::isGrey(picture));
}

TEST(SplitBlur, BlurRunsTheDistancesDownToOne) {
  Frame24 blurred = pictures::distinct(23, 17);
  Frame24 byHand = blurred;
  applyBlur(blurred, 3);
  applySplitBlur(byHand, 3);
  applySplitBlur(byHand, 2);
  applySplitBlur(byHand, 1);
  EXPECT_TRUE(blurred == byHand);
}

TEST(SplitBlur, WideMiddleMatchesThePixelByPixelRule) {
  // Rows whose sources lie apart take a faster path; compare it with the rule
  // written out for every pixel and channel.
  const int w = 29, h = 9, s = 3;
  Frame24 picture = pictures::distinct(w, h);
  Frame24 rule = picture;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        const int ya = std::min(y + s, h - 1), yb = std::max(y - s, 0);
        const int xa = std::min(x + s, w - 1), xb = std::max(x - s, 0);
        rule.pixel(x, y)[c] = static_cast<uint8_t>(
            (rule.pixel(xa, ya)[c] + rule.pixel(xa, yb)[c] + rule.pixel(xb, ya)[c] + rule.pixel(xb, yb)[c]) / 4);
      }
  applySplitBlur(picture, s);
  EXPECT_TRUE(picture == rule);
}

TEST(Sharpen, ReadsSeeValuesAlreadyWritten) {
  // One row, s = 1: pixel 0 becomes 118; pixel 1 then reads the new 118 three
  // times (39; the old 100 would give 46); pixel 2 goes below zero and clamps.
  Frame24 picture = pictures::grey({{100, 50, 10}});
  applySharpen(picture, 1);
  EXPECT_EQ(pictures::greyLevels(picture), (std::vector<std::vector<int>>{{118, 39, 0}}));
}

TEST(Sharpen, WideMiddleMatchesThePixelByPixelRule) {
  const int w = 31, h = 12, s = 2;
  Frame24 picture = pictures::distinct(w, h);
  Frame24 rule = picture;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        const int u = std::max(y - s, 0), d = std::min(y + s, h - 1);
        const int l = std::max(x - s, 0), r = std::min(x + s, w - 1);
        const auto v = [&](int px, int py) { return int(rule.pixel(px, py)[c]); };
        const int sum = v(l, u) + v(l, y) + v(l, d) + v(x, u) + v(x, d) + v(r, u) + v(r, y) + v(r, d);
        rule.pixel(x, y)[c] = static_cast<uint8_t>(std::clamp((256 * v(x, y) - 16 * sum) / 128, 0, 255));
      }
  applySharpen(picture, s);
  EXPECT_TRUE(picture == rule);
}

TEST(Emboss, UniformGreyBecomes127AtEverySize) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 5}, {5, 1}, {2, 2}, {6, 4}}) {
    Frame24 picture = pictures::uniform(w, h, Bgr{128, 128, 128});
    applyEmboss(picture);
    EXPECT_TRUE(picture == pictures::uniform(w, h, Bgr{127, 127, 127})) << w << "x" << h;
  }
}

TEST(Emboss, PartnerIsDownRightThenTheKeptLastRowPixel) {
  // Rows 0 ... H-3 pair with (min(x + 1, W - 1), y + 1); the last two rows
  // with pixel (1, H - 1) as it was before the pass (80, not the new 127).
  Frame24 picture = pictures::grey({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
  applyEmboss(picture);
  EXPECT_EQ(pictures::greyLevels(picture),
            (std::vector<std::vector<int>>{{107, 107, 112}, {107, 112, 117}, {122, 127, 132}}));
}

TEST(Emboss, NarrowAndLowPicturesUseColumnZeroForTheMissingColumnOne) {
  struct Case {
    std::vector<std::vector<int>> in, out;
  };
  const Case cases[] = {
      {{{100}}, {{127}}},
      {{{10, 20}}, {{122, 127}}},
      {{{10}, {50}, {90}}, {{107}, {107}, {127}}},
  };
  for (const Case& c : cases) {
    Frame24 picture = pictures::grey(c.in);
    applyEmboss(picture);
    EXPECT_EQ(pictures::greyLevels(picture), c.out);
  }
}

}  // namespace
