#include "clipedit/EditSession.h"
#include "sources/TDVDItem.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ferrowind;

namespace {

// No channel wraps at 40 x 30 (the largest value is 5 x 29 = 145), so a flip or a shifted crop
// changes the pixels.
Frame24 gradient(int width, int height) {
  Frame24 frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = frame.pixel(x, y);
      p[0] = uint8_t(3 * x);
      p[1] = uint8_t(5 * y);
      p[2] = uint8_t(x + y);
    }
  return frame;
}

// The edited pane is the chain's output on the cropped working frame, and
// the working frame is left as it was.
TEST(PreviewRender, CropsThenRunsTheChainLeavingTheWorkingFrame) {
  const Frame24 working = gradient(40, 30);
  const Frame24 before = working;
  TDVDItem item;
  item.CropEnabled = true;
  item.CropSavedLeft = 4;
  item.CropSavedTop = 2;
  item.CropSavedRight = 24;
  item.CropSavedBottom = 20;
  EffectSettings settings;
  settings.Brightness = 40;
  settings.Contrast = 20;
  settings.FlipHorizontal = true;

  ItemEffectRenderer previewRenderer;
  Frame24 edited;
  renderPreview(previewRenderer, settings, working, item, edited);
  EXPECT_EQ(working, before);

  Frame24 expected = cropFrame(working, CropFields{4, 2, 24, 20, 20, 18});
  EffectRenderer outputRenderer;
  outputRenderer.renderInPlace(settings, expected.view());
  EXPECT_EQ(edited, expected);

  item.CropEnabled = false;
  renderPreview(previewRenderer, settings, working, item, edited);
  EXPECT_EQ(edited.width(), 40);
  EXPECT_EQ(edited.height(), 30);
}

// A subtitle drawn after the crop is drawn onto the cropped plain picture,
// not cut with the picture it was drawn on; without a crop the working frame,
// which carries it already, is rendered.
TEST(PreviewRender, ASubtitleAfterTheCropIsDrawnOntoTheCroppedPlainPicture) {
  const Frame24 plain = gradient(40, 30);
  Frame24 working = plain;
  working.pixel(39, 29)[0] = 255;  // drawn where the crop cuts it away
  TDVDItem item;
  item.CropEnabled = true;
  item.CropSavedLeft = 4;
  item.CropSavedTop = 2;
  item.CropSavedRight = 24;
  item.CropSavedBottom = 20;
  const auto bottomRightWhite = [](Frame24& picture) {
    std::fill_n(picture.pixel(picture.width() - 1, picture.height() - 1), 3, uint8_t(255));
  };
  ItemEffectRenderer renderer;
  Frame24 edited;
  renderPreview(renderer, EffectSettings{}, working, item, edited, SubtitleAfterCrop{&plain, bottomRightWhite});
  Frame24 expected = cropFrame(plain, CropFields{4, 2, 24, 20, 20, 18});
  bottomRightWhite(expected);
  EXPECT_EQ(edited, expected);

  item.CropEnabled = false;
  renderPreview(renderer, EffectSettings{}, working, item, edited, SubtitleAfterCrop{&plain, bottomRightWhite});
  EXPECT_EQ(edited, working);
}

}  // namespace
