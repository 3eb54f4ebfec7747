/*
 * Checks how 24-bit pictures are copied from bitmaps, drawn back onto them and scaled. Input that
 * cannot be copied gives an empty picture, which isEmpty reports. Drawing is limited to the
 * target's size, and scaling fills a target whose size the caller has set.
 */
#include "support/Pictures.h"
#include "effects/Frame24.h"

#include <gtest/gtest.h>

using namespace ferrowind;
using pictures::Bgr;

namespace {

TEST(Frame24, CopiesBgrAndBgrxAndRefusesOtherDepths) {
  // 2 x 2 BGRX with a 12-byte stride (4 bytes of slack per row).
  uint8_t bgrx[24] = {1, 2, 3, 99, 4, 5, 6, 99, 0, 0, 0, 0, 7, 8, 9, 99, 10, 11, 12, 99, 0, 0, 0, 0};
  const Frame24 fromBgrx = Frame24::copyOf(BitmapView{bgrx, 2, 2, 12, 4});
  EXPECT_TRUE(fromBgrx == pictures::make({{Bgr{1, 2, 3}, Bgr{4, 5, 6}}, {Bgr{7, 8, 9}, Bgr{10, 11, 12}}}));
  // Two pixels take 6 bytes and the row is padded to 8; the source's stride of 12 is not taken
  // over.
  EXPECT_EQ(fromBgrx.stride(), 8);

  uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(Frame24::copyOf(bgr, 1, 2, 3, 3) == pictures::make({{Bgr{1, 2, 3}}, {Bgr{4, 5, 6}}}));

  EXPECT_TRUE(Frame24::copyOf(BitmapView{bgrx, 2, 2, 12, 2}).isEmpty());
  EXPECT_TRUE(Frame24::copyOf(BitmapView{bgrx, 2, 2, 4, 4}).isEmpty());  // stride too short
  EXPECT_TRUE(Frame24::copyOf(BitmapView{nullptr, 2, 2, 12, 4}).isEmpty());
  EXPECT_TRUE(Frame24(0, 5).isEmpty());
  EXPECT_EQ(Frame24(0, 5).byteCount(), 0u);
}

TEST(Frame24, DrawOntoBgrxKeepsTheFourthByteAndClips) {
  const Frame24 picture = pictures::make({{Bgr{1, 2, 3}, Bgr{4, 5, 6}}, {Bgr{7, 8, 9}, Bgr{10, 11, 12}}});
  uint8_t target[8] = {0, 0, 0, 77, 0, 0, 0, 77};  // 2 x 1, smaller than the picture
  picture.drawOnto(BitmapView{target, 2, 1, 8, 4});
  EXPECT_EQ(std::vector<uint8_t>(target, target + 8), (std::vector<uint8_t>{1, 2, 3, 77, 4, 5, 6, 77}));
}

TEST(Frame24, BilinearScaleAlignsPixelCentres) {
  // 2 -> 4 columns: centres at -0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
  Frame24 target(4, 1);
  // Column x reads source position (x + 0.5) * 2 / 4 - 0.5: column 1 lies at 0.25, and 0.25 * 255
  // = 63.75 rounds to 64.
  pictures::grey({{0, 255}}).scaleBilinearInto(target);
  EXPECT_EQ(pictures::greyLevels(target), (std::vector<std::vector<int>>{{0, 64, 191, 255}}));

  const Frame24 source = pictures::distinct(7, 5);
  Frame24 same(7, 5);
  source.scaleBilinearInto(same);
  EXPECT_TRUE(same == source);

  Frame24 flat(13, 3);
  pictures::uniform(2, 9, Bgr{30, 60, 90}).scaleBilinearInto(flat);
  EXPECT_TRUE(flat == pictures::uniform(13, 3, Bgr{30, 60, 90}));

  Frame24 shrunk(1, 1);
  // The one centre falls midway between all four pixels: (0 + 100 + 200 + 40) / 4 = 85.
  pictures::grey({{0, 100}, {200, 40}}).scaleBilinearInto(shrunk);
  EXPECT_EQ(pictures::greyLevels(shrunk), (std::vector<std::vector<int>>{{85}}));
}

}  // namespace
