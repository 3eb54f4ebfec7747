/*
 * Tests the effect chain as a whole, with its order, its random parts and its two output modes,
 * and runs the single effects on tiny pictures. applyEffectSteps works on a picture with settings
 * and a random source; EffectRenderer adds scratch lines, an Old Film clip and a random source of
 * its own. For repeatable Old Film output a test seeds the random source first, then rebuilds the
 * scratch lines for the value and the frame width, sets the clip and renders.
 */
#include "support/FakeClip.h"
#include "support/Pictures.h"
#include "effects/EffectChain.h"
#include "effects/NeighbourhoodEffects.h"
#include "effects/OldFilmLook.h"
#include "effects/PixelEffects.h"
#include "effects/ToneEffects.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ferrowind;
using pictures::Bgr;

namespace {

// The bottom right pixel is its own Emboss partner, so it comes out as 127 in each channel; Blue
// -30 and Red 20 then make it 97, 127, 147.
TEST(EffectChain, SeveralSettingsWorkedOutByHand) {
  // Flip, Brightness 40, Contrast 40, Saturation slider 1 (no change), Emboss
  // (a 2 x 2 picture pairs every pixel with the old (1, 1)), then Red and Blue.
  Frame24 picture = pictures::make({{Bgr{10, 20, 30}, Bgr{40, 50, 60}}, {Bgr{70, 80, 90}, Bgr{100, 110, 120}}});
  EffectSettings settings;
  settings.FlipHorizontal = true;
  settings.Brightness = 40;
  settings.Contrast = 40;
  settings.Saturation = 1;
  settings.Emboss = 3;
  settings.Red = 20;
  settings.Blue = -30;
  // No seed is needed: neither Noise nor Old Film is set, so the result does not depend on random
  // numbers.
  EffectRandom random;
  applyEffectSteps(picture, settings, random);
  EXPECT_TRUE(picture == pictures::make({{Bgr{83, 113, 133}, Bgr{68, 98, 119}}, {Bgr{112, 141, 162}, Bgr{97, 127, 147}}}));
}

TEST(EffectChain, StepsRunInTheirOrder) {
  // Mosaic before Blur before Sharpen, and the additions last: running the
  // single effects in that order by hand gives the same picture.
  EffectSettings settings;
  settings.FlipVertical = true;
  settings.Brightness = -30;
  settings.Contrast = 90;
  settings.Saturation = -100;
  settings.Mosaic = 3;
  settings.Blur = 2;
  settings.Sharpen = 1;
  settings.Green = 35;
  Frame24 chained = pictures::distinct(17, 11);
  Frame24 byHand = chained;
  EffectRandom random;
  applyEffectSteps(chained, settings, random);
  applyFlipVertical(byHand);
  applyBrightness(byHand, -30);
  applyContrast(byHand, 90);
  // The chain turns the slider's -100 into the amount 255 - 100 = 155 that applySaturation takes.
  applySaturation(byHand, 155);
  applyMosaic(byHand, 3, 3);
  applyBlur(byHand, 2);
  applySharpen(byHand, 1);
  applyAddChannels(byHand, 0, 35, 0);
  EXPECT_TRUE(chained == byHand);
}

TEST(EffectChain, OldFilmFromElevenIsGreyBeforeTheAdditions) {
  // Eleven is the lowest value that takes out all colour, thirty the top of the editor's slider.
  for (int oldFilm : {11, 30}) {
    EffectRenderer renderer;
    renderer.random().seedRepeatable(9);
    renderer.rebuildScratchLines(oldFilm, 16);
    renderer.setOldFilmClip(std::make_unique<FakeClip>(std::vector<int>{250, 240, 230}));
    Frame24 frame = pictures::distinct(16, 12);
    EffectSettings settings;
    settings.OldFilm = oldFilm;
    EXPECT_TRUE(pictures::isGrey(renderer.applyChain(settings, frame.view())));
    settings.Red = 20;
    const Frame24& tinted = renderer.applyChain(settings, frame.view());
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const Bgr p = pictures::at(tinted, x, y);
        EXPECT_EQ(p.blue, p.green);
        // The base is grey, so red leads green by 20, up to the limit of 255. An addition made
        // before the greying would leave the channels equal.
        EXPECT_EQ(p.red, std::min(p.green + 20, 255));
      }
  }
  // Below eleven some colour is left.
  EffectRenderer renderer;
  renderer.rebuildScratchLines(10, 16);
  Frame24 frame = pictures::distinct(16, 12);
  EffectSettings settings;
  settings.OldFilm = 10;
  EXPECT_FALSE(pictures::isGrey(renderer.applyChain(settings, frame.view())));
}

TEST(EffectChain, ScratchLineRebuildCountsFollowTheOldFilmValue) {
  EffectRenderer renderer;
  // The count is value / 5 + 1 with the fraction dropped; 4 and 5, and 29 and 30, lie on either
  // side of a step.
  const std::pair<int, size_t> cases[] = {{0, 1}, {4, 1}, {5, 2}, {29, 6}, {30, 7}};
  for (const auto& [value, count] : cases) {
    renderer.rebuildScratchLines(value, 320);
    EXPECT_EQ(renderer.scratchLines().size(), count) << value;
  }
}

TEST(EffectChain, OutputModeChangesTheFrameInPlaceAndRepeatsWithASeed) {
  // A BGRX frame: the chain works on a 24-bit copy and draws the result back.
  std::vector<uint8_t> bytes(6 * 4 * 5);
  // 37 is odd, so i * 37 modulo 256 gives a different value for each of the 120 bytes.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 % 256);
  std::vector<uint8_t> again = bytes;
  EffectSettings settings;
  settings.Noise = 120;
  settings.OldFilm = 3;
  settings.Contrast = 50;
  // Each call starts a new renderer from the same seed, and seeding comes before the scratch lines
  // are built. The second pass works on the output of the first, so the random numbers must also
  // match in the later pass.
  const auto render = [&](std::vector<uint8_t>& pixels) {
    EffectRenderer renderer;
    renderer.random().seedRepeatable(77);
    renderer.rebuildScratchLines(settings.OldFilm, 6);
    renderer.setOldFilmClip(std::make_unique<FakeClip>(std::vector<int>{255, 200, 180}));
    renderer.renderInPlace(settings, BitmapView{pixels.data(), 6, 5, 24, 4});
    renderer.renderInPlace(settings, BitmapView{pixels.data(), 6, 5, 24, 4});
  };
  const std::vector<uint8_t> original = bytes;
  render(bytes);
  render(again);
  EXPECT_EQ(bytes, again);
  EXPECT_NE(bytes, original);
  // The fourth byte of each pixel has no place in the 24-bit copy and must survive.
  for (size_t i = 3; i < bytes.size(); i += 4) EXPECT_EQ(bytes[i], original[i]);
}

TEST(EffectChain, PreviewModeDrawsIntoAPictureOfTheFramesSize) {
  EffectRenderer renderer;
  Frame24 frame = pictures::distinct(9, 4);
  Frame24 pane(2, 2);
  EffectSettings settings;
  settings.FlipHorizontal = true;
  renderer.renderInto(settings, frame.view(), pane);
  // Copied after the call: had renderInto flipped the frame itself, the flip below would undo it
  // and the pictures would differ.
  Frame24 expected = frame;
  applyFlipHorizontal(expected);
  EXPECT_TRUE(pane == expected);
}

// Every effect at its strongest on pictures one pixel wide or high. Padding
// bytes are set to a marker first: a write past a row's end shows up there.
TEST(EveryEffect, StaysInsideOnePixelWideOrHighPictures) {
  EffectRandom random;
  random.seedRepeatable(4);
  const std::vector<std::pair<const char*, std::function<void(Frame24&)>>> effects{
      {"Brightness", [](Frame24& p) { applyBrightness(p, 255); }},
      {"Contrast", [](Frame24& p) { applyContrast(p, -255); }},
      {"Saturation", [](Frame24& p) { applySaturation(p, 510); }},
      {"AddChannels", [](Frame24& p) { applyAddChannels(p, 255, -255, 100); }},
      {"Mosaic", [](Frame24& p) { applyMosaic(p, 30, 30); }},
      {"Mosaic1", [](Frame24& p) { applyMosaic(p, 1, 1); }},
      {"Blur", [](Frame24& p) { applyBlur(p, 10); }},
      {"Sharpen", [](Frame24& p) { applySharpen(p, 10); }},
      {"Emboss", [](Frame24& p) { applyEmboss(p); }},
      {"Noise", [&](Frame24& p) { applyNoise(p, 255, random); }},
      {"FlipVertical", [](Frame24& p) { applyFlipVertical(p); }},
      {"FlipHorizontal", [](Frame24& p) { applyFlipHorizontal(p); }},
      {"OldFilm", [&](Frame24& p) {
         std::vector<TOLDLine> lines{TOLDLine(0, 1, 3, 0.8, {}), TOLDLine(0, 1, 1, -1, {})};
         FakeClip clip({200, 100}, 5, 7);
         p = composeOldFilm(p, lines, &clip, random);
       }},
  };
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 6}, {6, 1}, {2, 1}, {1, 2}}) {
    for (const auto& [name, effect] : effects) {
      Frame24 picture = pictures::distinct(w, h);
      // Two pixels fill 6 of a row's 8 bytes, for example, which leaves two for the marker.
      for (int y = 0; y < h; ++y)
        for (int i = 3 * w; i < picture.stride(); ++i) picture.row(y)[i] = 0xA5;
      effect(picture);
      // Stops the test on a changed size, since the checks below index rows by the old w and h.
      ASSERT_EQ(picture.width(), w) << name;
      ASSERT_EQ(picture.height(), h) << name;
      if (std::string(name) == "OldFilm") continue;  // a new picture, padding of its own
      for (int y = 0; y < h; ++y)
        for (int i = 3 * w; i < picture.stride(); ++i)
          EXPECT_EQ(picture.row(y)[i], 0xA5) << name << " " << w << "x" << h;
    }
  }
  // The flips and Mosaic on a single row or column still do their work.
  Frame24 row = pictures::grey({{1, 2, 3, 4}});
  // The flip gives 4, 3, 2, 1; Mosaic 1 then copies each right neighbour, and the last pixel keeps
  // its 1.
  applyFlipHorizontal(row);
  applyMosaic(row, 1, 1);
  EXPECT_EQ(pictures::greyLevels(row), (std::vector<std::vector<int>>{{3, 2, 1, 1}}));
  Frame24 column = pictures::grey({{1}, {2}, {3}});
  applyFlipVertical(column);
  applyMosaic(column, 2, 2);  // blocks end one before the last column: nothing changes
  EXPECT_EQ(pictures::greyLevels(column), (std::vector<std::vector<int>>{{3}, {2}, {1}}));
}

}  // namespace
