/*
 * Pins down the old film look from its parts up to the whole: scratch lines that are drawn, drift
 * and die, the multiply blend, the looping clip, then the composition that joins them. Lines, clip
 * and random generator belong to the test and carry their state from one call to the next, so
 * results depend on the order of calls.
 */
#include "support/FakeClip.h"
#include "support/Pictures.h"
#include "effects/OldFilmLook.h"

#include <gtest/gtest.h>

#include <set>

using namespace ferrowind;
using pictures::Bgr;

namespace {

TEST(ScratchLine, DrawsTheRoundedColumnThenMovesAndAges) {
  struct Case {
    double x;
    int column;  // -1: outside, nothing drawn
  };
  // Round halves to even: 2.5 -> 2, 3.5 -> 4.
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {0.4, 0}, {5.6, -1}, {-0.6, -1}, {-0.4, 0}};
  for (const Case& c : cases) {
    Frame24 picture = pictures::uniform(5, 3, Bgr{200, 200, 200});
    TOLDLine line(0, 2, 2, -0.2, LineColor{});
    line.X = c.x;
    line.drawStep(picture);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(pictures::at(picture, x, y), x == c.column ? (Bgr{0, 0, 0}) : (Bgr{200, 200, 200})) << c.x;
    // The line drifts even when its column lies outside the picture, as 5.6 does: it rounds to 6
    // in a picture 5 wide.
    EXPECT_DOUBLE_EQ(line.X, c.x - 0.2);
    EXPECT_EQ(line.Life, 1);
    EXPECT_FALSE(line.Dead);
    line.drawStep(picture);
    EXPECT_TRUE(line.Dead);
  }
}

TEST(ScratchLine, MadeWithinItsRanges) {
  EffectRandom random;
  random.seedRepeatable(5);
  std::set<double> speeds;
  for (int i = 0; i < 2000; ++i) {
    const TOLDLine line = makeScratchLine(64, random);
    ASSERT_GE(line.Width, 1);
    ASSERT_LE(line.Width, 3);
    ASSERT_GE(line.Life, 10);
    ASSERT_LE(line.Life, 99);
    ASSERT_GE(line.X, 0);
    ASSERT_LT(line.X, 64);
    ASSERT_FALSE(line.Dead);
    speeds.insert(line.Speed);
  }
  // Ten speeds from -1.0 to 0.8 fit steps of 0.2. Counting them in a set of doubles works only
  // while equal speeds come out bit for bit the same.
  EXPECT_EQ(speeds.size(), 10u);
  EXPECT_DOUBLE_EQ(*speeds.begin(), -1.0);
  EXPECT_DOUBLE_EQ(*speeds.rbegin(), 0.8);
}

TEST(ScratchLine, DeadLineIsReplacedAtTheEndAndTheLineBehindItWaits) {
  EffectRandom random;
  random.seedRepeatable(1);
  // The first line has one step left. Once it is removed, the second slides to index 0 while the
  // pass goes on at index 1, so the third is drawn and the second waits.
  std::vector<TOLDLine> lines{TOLDLine(1, 1, 1, 0, {}), TOLDLine(2, 1, 50, 0, {}), TOLDLine(3, 1, 50, 0, {})};
  Frame24 picture = pictures::uniform(8, 2, Bgr{9, 9, 9});
  drawScratchLines(picture, lines, random);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].X, 2);
  EXPECT_EQ(lines[0].Life, 50);  // moved into the dead line's place: not drawn this pass
  EXPECT_EQ(lines[1].Life, 49);
  EXPECT_LE(lines[2].Life, 98);  // the new line, drawn once
  EXPECT_EQ(pictures::at(picture, 1, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(pictures::at(picture, 2, 0), (Bgr{9, 9, 9}));
  EXPECT_EQ(pictures::at(picture, 3, 0), (Bgr{0, 0, 0}));
}

TEST(MultiplyBlend, MultipliesAndFloorsTheBlend) {
  struct Case {
    int a, c, alpha, d, aAfter;
  };
  // At alpha 255 the floor gives back the plain product: 50 x 100 / 255 is 19, and (19 - 100) x
  // 255 / 256 = -80.7 floors to -81, so 100 - 81 = 19.
  const Case cases[] = {
      {255, 255, 255, 255, 255}, {0, 200, 255, 0, 0}, {50, 100, 255, 19, 19}, {200, 128, 255, 100, 100},
      // 128 x -201 / 256 = -100.5 floors to -101 (truncation would give 101).
      {0, 201, 128, 100, 0},
  };
  for (const Case& t : cases) {
    Frame24 d(1, 1), a = pictures::grey({{t.a}});
    multiplyBlend(d, a, pictures::grey({{t.c}}), t.alpha);
    EXPECT_EQ(pictures::greyLevels(d)[0][0], t.d) << t.a << " " << t.c << " " << t.alpha;
    // The first source is overwritten too, with the product before alpha: the last row leaves 0
    // there while the blend gives 100.
    EXPECT_EQ(pictures::greyLevels(a)[0][0], t.aAfter);
  }
}

TEST(OldFilmClipAdvance, SkipsOnePictureAndLoops) {
  FakeClip clip({10, 20, 30, 40, 50});
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(advanceOldFilmClip(clip));
    shown.push_back(clip.current());
  }
  // After 3, picture 4 is skipped and the end wraps to 0. When the skip itself meets the end, as
  // with the four pictures in the composition test, 0 is shown as well, not 1.
  EXPECT_EQ(shown, (std::vector<int>{1, 3, 0, 2, 4}));

  FakeClip single({10});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(advanceOldFilmClip(single));
    EXPECT_EQ(single.current(), 0);
  }
}

TEST(OldFilmClipAdvance, EmptyOrBrokenClipsEndTheAttempt) {
  FakeClip empty({});
  EXPECT_FALSE(advanceOldFilmClip(empty));
  EXPECT_LE(empty.decodes, 3);
  FakeClip broken({1, 2, 3});
  broken.breakIt();
  EXPECT_FALSE(advanceOldFilmClip(broken));
  EXPECT_LE(broken.decodes, 3);
}

TEST(OldFilmComposition, MultipliesTheNextClipPictureScaledToTheFrame) {
  EffectRandom random;
  random.seedRepeatable(2);
  std::vector<TOLDLine> lines;
  FakeClip clip({255, 128, 0, 64}, 3, 2);
  const Frame24 frame = pictures::uniform(7, 5, Bgr{200, 200, 200});
  // Pictures 1 (128), 3 (64), then past the end to 0 (255).
  const int expected[] = {200 * 128 / 255, 200 * 64 / 255, 200};
  for (int level : expected) {
    const Frame24 result = composeOldFilm(frame, lines, &clip, random);
    EXPECT_TRUE(result == pictures::uniform(7, 5, Bgr{level, level, level})) << level;
  }
}

TEST(OldFilmComposition, RandomBytesOfTheFramePartlyHealTheScratches) {
  EffectRandom random;
  random.seedRepeatable(3);
  std::vector<TOLDLine> lines{TOLDLine(2, 1, 50, 0, {})};
  const Frame24 frame = pictures::uniform(8, 40, Bgr{90, 90, 90});
  const Frame24 result = composeOldFilm(frame, lines, nullptr, random);
  // Column 2 holds 40 x 3 = 120 bytes, counted singly because a pixel may be healed in one channel
  // and stay black in another.
  int healed = 0, black = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c) {
        const int v = result.pixel(x, y)[c];
        if (x != 2) {
          ASSERT_EQ(v, 90);
        } else {
          (v == 90 ? healed : black) += 1;
          ASSERT_TRUE(v == 90 || v == 0);
        }
      }
  EXPECT_GT(healed, 0);
  EXPECT_GT(black, 0);
}

}  // namespace
