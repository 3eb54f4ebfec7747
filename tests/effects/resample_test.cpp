/*
 * Checks scaling by properties of the result rather than by stored pictures: a flat colour keeps
 * its exact bytes, and a hard edge never turns back on itself. The frames are built in memory,
 * scaled, and read back byte by byte. Both filters go through the same checks before they are
 * compared with each other.
 */
#include "effects/Resample.h"

#include <QSize>
#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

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
    // Two targets shrink the 320x240 source, one doubles it and one reduces it to a single pixel;
    // exact equality leaves no room for rounding drift at the borders.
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
  // 640x160 fitted to width 50 is about 12.5 rows high, so row 19 lies inside the picture while
  // rows 0 and 37 lie in the bands.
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
  // Output pixel 7 covers source columns 28 to 31, all black, so its brightness comes only from
  // white columns beyond the edge.
  EXPECT_GT(bell.pixel(7, 0)[0], hermite.pixel(7, 0)[0]);
}

}  // namespace
