#include "conversion/ItemEffects.h"
#include "sources/TDVDItem.h"
#include "support/FakeClip.h"

#include <gtest/gtest.h>

#include <array>

using namespace ferrowind;

namespace {

TEST(ItemEffects, AnItemsSettingsAreItsValuesAndItsFlips) {
  TDVDItem item;
  item.Effects.Brightness = 40;
  item.FlipHorizontal = true;
  const EffectSettings settings = effectSettingsOf(item);
  EXPECT_EQ(settings.Brightness, 40);
  EXPECT_TRUE(settings.FlipHorizontal);
  EXPECT_FALSE(settings.FlipVertical);
}

// A lopsided crop of a 1280 x 720 picture shows which edges move.
TEST(ItemEffects, ACropBeforeTheFlipsIsMirroredAcrossTheFlippedAxis) {
  const CropEdges crop{100, 900, 20, 500};
  struct Case {
    bool vertical, horizontal;
    std::array<int, 4> leftRightTopBottom;
  };
  const Case cases[] = {
      {false, false, {100, 900, 20, 500}},
      {false, true, {380, 1180, 20, 500}},
      {true, false, {100, 900, 220, 700}},
      {true, true, {380, 1180, 220, 700}},
  };
  for (const Case& c : cases) {
    EffectSettings settings;
    settings.FlipVertical = c.vertical;
    settings.FlipHorizontal = c.horizontal;
    const CropEdges m = cropOfFlippedPicture(crop, FrameSize{1280, 720}, settings);
    EXPECT_EQ((std::array{m.left, m.right, m.top, m.bottom}), c.leftRightTopBottom) << c.vertical << c.horizontal;
  }
}

Frame24 grey(int width, int height, uint8_t level) {
  Frame24 frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x) frame.row(y)[x] = level;
  return frame;
}

// One scratch-line rule for the editor and the conversion: a value's lines are
// made once for its count and width and then drift on; a chosen value makes
// them afresh; the clip is opened once, when the look first asks for it.
TEST(ItemEffects, TheRendererMakesAValuesLinesOnceAndOpensTheClipWhenTheLookAsksForIt) {
  int opened = 0;
  ItemEffectRenderer renderer([&opened] {
    ++opened;
    return std::make_unique<FakeClip>(std::vector<int>{200, 180, 160});
  });
  Frame24 frame = grey(64, 8, 128);
  EffectSettings plain;
  plain.Brightness = 10;
  renderer.renderInPlace(plain, frame.view());
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(renderer.chain().scratchLines().empty());

  EffectSettings film;
  film.OldFilm = 12;  // three lines
  renderer.renderInPlace(film, frame.view());
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(renderer.chain().scratchLines().size(), 3u);
  const double firstX = renderer.chain().scratchLines()[0].X;
  const double firstSpeed = renderer.chain().scratchLines()[0].Speed;
  renderer.renderInPlace(film, frame.view());
  // The same line, one step on.
  EXPECT_DOUBLE_EQ(renderer.chain().scratchLines()[0].X, firstX + firstSpeed);

  film.OldFilm = 30;  // another count: seven fresh lines
  renderer.renderInPlace(film, frame.view());
  EXPECT_EQ(renderer.chain().scratchLines().size(), 7u);
  EXPECT_EQ(opened, 1);

  // Another width gets lines made for it.
  Frame24 narrow = grey(16, 8, 128);
  renderer.renderInPlace(film, narrow.view());
  for (const TOLDLine& line : renderer.chain().scratchLines()) EXPECT_LT(line.X, 17.0);

  // A chosen value makes them afresh, also without the look.
  renderer.oldFilmValueChosen();
  renderer.renderInPlace(plain, frame.view());
  EXPECT_EQ(renderer.chain().scratchLines().size(), 1u);
}

}  // namespace

namespace {

Frame24 gradient(int width, int height, int shift) {
  Frame24 frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x) frame.row(y)[x] = uint8_t((x + 3 * y + shift) & 0xFF);
  return frame;
}

}  // namespace

// A piece of a task renders its pictures with a renderer of its own, which
// starts at the piece's first picture: what it gives must be what one
// renderer gives running through the whole task, lines, clip texture and
// noise alike, also past the lines' lives and the clip's loop.
TEST(ItemEffects, ATaskPictureLooksTheSameWhereverARendererStarts) {
  struct Case {
    const char* what;
    int oldFilm, noise;
    std::vector<int> clip;
  } cases[] = {
      {"old film, even clip", 30, 0, {200, 180, 160, 140, 120, 100}},
      {"old film, odd clip", 12, 0, {210, 190, 170, 150, 130}},
      {"noise", 0, 60, {}},
      {"both", 55, 35, {220, 200, 180, 160, 140, 120, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EffectSettings settings;
    settings.OldFilm = c.oldFilm;
    settings.Noise = c.noise;
    auto opener = [&c]() -> std::unique_ptr<OldFilmFrameSource> {
      return c.clip.empty() ? nullptr : std::make_unique<FakeClip>(c.clip, 16, 12);
    };
    ItemEffectRenderer whole(opener);
    std::vector<Frame24> wholePictures;
    for (int k = 0; k < 260; ++k) {
      Frame24 picture = gradient(64, 48, k);
      whole.renderTaskPicture(settings, picture, k);
      wholePictures.push_back(picture);
    }
    for (const int start : {0, 1, 57, 180, 251}) {
      ItemEffectRenderer piece(opener);
      for (int k = start; k < std::min(start + 9, 260); ++k) {
        Frame24 picture = gradient(64, 48, k);
        piece.renderTaskPicture(settings, picture, k);
        ASSERT_TRUE(picture == wholePictures[size_t(k)]) << "picture " << k << " from " << start;
      }
    }
  }
}
