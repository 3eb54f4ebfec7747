#include "clipedit/CropBand.h"
#include "clipedit/EditSession.h"
#include "sources/TDVDItem.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// A 720 x 576 frame in the 362 x 227 source pane.
struct PalPane : ::testing::Test {
  PictureRect picture = pictureRectInPane(720, 576, 362, 227);
  CropScales scales = cropScales(720, 576, picture);
};

TEST_F(PalPane, PictureIsScaledToFitAndCentred) {
  EXPECT_EQ(picture, (PictureRect{39, 0, 323, 227}));
  EXPECT_NEAR(scales.x, 2.535, 0.001);
  EXPECT_NEAR(scales.y, 2.537, 0.001);
  // Wide pictures are centred from top to bottom instead.
  EXPECT_EQ(pictureRectInPane(1280, 720, 362, 227), (PictureRect{0, 11, 362, 215}));
}

TEST_F(PalPane, BandOverTheWholePictureIsNoCrop) {
  TDVDItem item;
  const CropFields fields = cropOfBand(bandOver(picture), picture, scales);
  EXPECT_EQ(fields, wholeFrameCrop(720, 576));
  storeCrop(item, fields, 720, 576, scales, bandOver(picture));
  EXPECT_FALSE(item.CropEnabled);
  EXPECT_EQ(item.CropRight, 720);
  EXPECT_EQ(item.CropBottom, 576);
  EXPECT_EQ(item.CropViewLeft, 39);
  EXPECT_EQ(item.CropViewRight, 323);
}

TEST_F(PalPane, MovedBandStoresItsNewPlaceAndTheItemShowsItsEdgesAgain) {
  TDVDItem item;
  const BandRect band{79, 20, 179, 120};
  CropFields shown = cropOfBand(band, picture, scales);
  storeCrop(item, shown, 720, 576, scales, band);
  EXPECT_TRUE(item.CropEnabled);
  EXPECT_EQ(shown.left, 101);  // 40 pane pixels x 2.535
  EXPECT_EQ(shown.width, 254);
  const BandRect moved{99, 20, 199, 120};  // same size, 20 pixels right
  shown = cropOfBand(moved, picture, scales);
  storeCrop(item, shown, 720, 576, scales, moved);
  EXPECT_EQ(item.CropLeft, 152);
  EXPECT_EQ(item.CropViewLeft, 99);
  // Shown again, the item's edges are the fields, in source pixels.
  EXPECT_EQ(cropFieldsOfItem(item, 720, 576), shown);
  // An item without a stored crop gets the whole picture; stored edges
  // beyond a smaller frame are limited to it.
  EXPECT_EQ(cropFieldsOfItem(TDVDItem{}, 720, 576), wholeFrameCrop(720, 576));
  EXPECT_EQ(cropFieldsOfItem(item, 300, 100), (CropFields{152, 51, 300, 100, 148, 49}));
}

// The fields are the crop: what is typed stays, in any order, and the size
// fields follow the edges (a 1280 x 720 frame).
TEST(CropFieldsTyped, StayAsTypedAndTheSizesFollow) {
  CropFields f = wholeFrameCrop(1280, 720);
  f = cropAfterTyping(f, CropField::Left, 160, 1280, 720);
  EXPECT_EQ(f, (CropFields{160, 0, 1280, 720, 1120, 720}));
  f = cropAfterTyping(f, CropField::Top, 90, 1280, 720);
  f = cropAfterTyping(f, CropField::Right, 1120, 1280, 720);
  f = cropAfterTyping(f, CropField::Bottom, 630, 1280, 720);
  EXPECT_EQ(f, (CropFields{160, 90, 1120, 630, 960, 540}));
  // A width or height moves the right or bottom edge.
  f = cropAfterTyping(f, CropField::Width, 640, 1280, 720);
  f = cropAfterTyping(f, CropField::Height, 360, 1280, 720);
  EXPECT_EQ(f, (CropFields{160, 90, 800, 450, 640, 360}));
  // Past the frame it stops at the edge; under the minimum it keeps 20.
  EXPECT_EQ(cropAfterTyping(f, CropField::Width, 5000, 1280, 720).right, 1280);
  EXPECT_EQ(cropAfterTyping(f, CropField::Width, 4, 1280, 720).width, 20);
  // One step at a time, as the arrows give them.
  CropFields stepped = wholeFrameCrop(1280, 720);
  for (int left = 1; left <= 5; ++left) stepped = cropAfterTyping(stepped, CropField::Left, left, 1280, 720);
  EXPECT_EQ(stepped, (CropFields{5, 0, 1280, 720, 1275, 720}));
}

TEST_F(PalPane, BandOutsideThePictureIsClampedToIt) {
  // The computation clamps left and top at 0 and right and bottom at the edge.
  EXPECT_EQ(cropOfBand(BandRect{0, -10, 400, 300}, picture, scales), (CropFields{0, 0, 720, 576, 720, 576}));
  // A dragged band that fits keeps its size and comes back in.
  EXPECT_EQ(keepBandInside(BandRect{300, 200, 350, 250}, picture), (BandRect{273, 177, 323, 227}));
  EXPECT_EQ(keepBandInside(BandRect{10, -5, 60, 45}, picture), (BandRect{39, 0, 89, 50}));
  // One larger than the picture is cut to it.
  EXPECT_EQ(keepBandInside(BandRect{0, 0, 362, 227}, picture), bandOver(picture));
}

TEST_F(PalPane, EdgeFieldsKeepTheMinimumSize) {
  const CropFields fields{0, 0, 720, 576, 720, 576};
  struct Typed {
    CropEdge edge;
    int typed, expected;
  };
  const Typed cases[] = {
      {CropEdge::Left, 700, 700},   // 720 - 10 > 700 holds
      {CropEdge::Left, 715, 700},   // within 10 of the right edge
      {CropEdge::Left, 710, 700},
      {CropEdge::Top, 570, 556},
      {CropEdge::Right, 10, 20},    // Left + 10 is at least Right
      {CropEdge::Right, 11, 11},
      {CropEdge::Bottom, 5, 20},
      {CropEdge::Right, 900, 720},  // the field's maximum
  };
  for (const Typed& c : cases) {
    const int maximum = (c.edge == CropEdge::Left || c.edge == CropEdge::Right) ? 720 : 576;
    EXPECT_EQ(edgeAfterTyping(c.edge, c.typed, fields, maximum), c.expected) << int(c.edge) << " " << c.typed;
  }
  // Typed edges move the band to where they stand in the pane.
  const BandRect band = bandOfFields(0, 0, 360, 576, picture, scales);
  EXPECT_EQ(cropOfBand(band, picture, scales), (CropFields{0, 0, 360, 576, 360, 576}));
}

TEST(CropFrame, CopiesTheRectangleAndNeverLeavesTheFrame) {
  Frame24 frame(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) frame.pixel(x, y)[0] = uint8_t(10 * y + x);
  const Frame24 cropped = cropFrame(frame, CropFields{2, 1, 5, 4, 3, 3});
  ASSERT_EQ(cropped.width(), 3);
  ASSERT_EQ(cropped.height(), 3);
  EXPECT_EQ(cropped.pixel(0, 0)[0], 12);
  EXPECT_EQ(cropped.pixel(2, 2)[0], 34);
  const Frame24 clipped = cropFrame(frame, CropFields{6, 4, 20, 20, 14, 16});
  EXPECT_EQ(clipped.width(), 2);
  EXPECT_EQ(clipped.height(), 2);
  const Frame24 empty = cropFrame(frame, CropFields{5, 0, 5, 6, 0, 6});
  EXPECT_EQ(empty.width(), 1);
  EXPECT_EQ(empty.height(), 1);
}

}  // namespace
