/*
 * Checks the flips, the noise and the random generator behind it on small pictures. Expectations
 * are read from an untouched copy, since the effects work in place. Noise draws from the generator
 * handed to it, so a repeatable result needs the same seed and the same calls in the same order.
 */
#include "support/Pictures.h"
#include "effects/PixelEffects.h"

#include <gtest/gtest.h>

#include <set>

using namespace ferrowind;
using pictures::Bgr;

namespace {

TEST(Flips, MirrorEveryPixelForOddAndEvenSizes) {
  // Odd sizes have a middle row or column that must stay put; 5x4 and 4x5 would show width and
  // height being swapped.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {3, 2}, {5, 4}, {4, 5}}) {
    const Frame24 before = pictures::distinct(w, h);
    Frame24 vertical = before;
    Frame24 horizontal = before;
    applyFlipVertical(vertical);
    applyFlipHorizontal(horizontal);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(pictures::at(vertical, x, y), pictures::at(before, x, h - 1 - y)) << w << "x" << h;
        EXPECT_EQ(pictures::at(horizontal, x, y), pictures::at(before, w - 1 - x, y)) << w << "x" << h;
      }
  }
}

TEST(Noise, OneChangesNothingTwoSubtractsOneOrNothingPerPixel) {
  EffectRandom random;
  random.seedRepeatable(7);
  const Frame24 before = pictures::distinct(40, 30);
  Frame24 picture = before;
  applyNoise(picture, 1, random);
  EXPECT_TRUE(picture == before);

  applyNoise(picture, 2, random);
  std::set<int> seen;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const Bgr a = pictures::at(before, x, y), b = pictures::at(picture, x, y);
      // Green is never clamped here, so its change reveals the pixel's offset, which blue and red
      // must share until they reach 0.
      const int d = b.green - a.green;  // green is never 0 in this picture
      seen.insert(d);
      EXPECT_TRUE(d == 0 || d == -1);
      EXPECT_EQ(b.blue, std::max(a.blue + d, 0));
      EXPECT_EQ(b.red, std::max(a.red + d, 0));
    }
  EXPECT_EQ(seen, (std::set<int>{-1, 0}));
}

TEST(Noise, ClampsAndRepeatsWithTheSameSeed) {
  Frame24 black = pictures::uniform(16, 16, Bgr{0, 0, 0});
  Frame24 white = pictures::uniform(16, 16, Bgr{255, 255, 255});
  Frame24 again = black;
  EffectRandom random;
  random.seedRepeatable(42);
  applyNoise(black, 255, random);
  applyNoise(white, 255, random);
  // White has drawn further numbers since black was done, so only a fresh seeding lets the third
  // picture meet the same sequence.
  random.seedRepeatable(42);
  applyNoise(again, 255, random);
  EXPECT_TRUE(black == again);
  EXPECT_TRUE(pictures::isGrey(black));
  EXPECT_FALSE(black == pictures::uniform(16, 16, Bgr{0, 0, 0}));
  EXPECT_FALSE(white == pictures::uniform(16, 16, Bgr{255, 255, 255}));
}

TEST(EffectRandom, RandomStaysInRangeAndReseedRepeats) {
  EffectRandom random;
  random.seedRepeatable(3);
  std::set<int> values;
  for (int i = 0; i < 1000; ++i) {
    const int v = random.random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    values.insert(v);
  }
  EXPECT_EQ(values.size(), 7u);
  EXPECT_EQ(random.random(0), 0);

  EffectRandom a, b;
  a.seedRepeatable(11);
  b.seedRepeatable(11);
  a.reseed();
  b.reseed();
  // Equal starting seeds must lead to equal next seeds, so a run that reseeds stays repeatable.
  EXPECT_EQ(a.seed(), b.seed());
  const uint32_t first = a.seed();
  a.reseed();
  EXPECT_NE(a.seed(), first);
}

}  // namespace
