#include "common/DVDTitleInfo.h"
#include "conversion/FrameGeometry.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>

using namespace ferrowind;

namespace {

// Aspects travel as text with fifteen significant digits and the expected results are compared as
// text, so a different precision would fail.
const QString k4x3 = QStringLiteral("1.33333333333333");
const QString k16x9 = QStringLiteral("1.77777777777778");

// A file (no DVD title) kept at its own size, shown at its own aspect.
FrameRequest keptAt(FrameSize source, const QString& aspect) {
  FrameRequest r;
  r.source = r.output = r.scale = r.target = source;
  // Without a known title code the aspect comes from the text; the DVD rows set a code to override
  // it.
  r.titleAspectCode = DVD_ASPECT_UNKNOWN;
  r.sourceAspectText = r.aspectText = aspect;
  return r;
}

// The source is left alone, so the difference between it and the target is what calls for bars and
// scaling.
void resizeTo(FrameRequest& r, FrameSize size) { r.output = r.scale = r.target = size; }

void cropTo(FrameRequest& r, CropEdges crop) {
  r.cropEnabled = true;
  // Edges are positions in the order left, right, top, bottom, not margins: {10, 630, 20, 460}
  // leaves 620x440 at offset 10:20.
  r.crop = crop;
}

// A -target preset's frame as the container step leaves it.
void presetFrame(FrameRequest& r, FrameSize norm) {
  r.fixedFrame = r.forceScale = true;
  r.norm = norm;
  // Without a norm frame the target keeps its earlier size, which is the preset row that expects
  // no filters.
  if (norm.isSet()) r.target = norm;
}

struct ShapeCase {
  const char* name;
  FrameRequest request;
  const char* filters;
  const char* aspect;
};

TEST(FrameGeometry, CropBarsScaleAndAspectForATableOfFrames) {
  // Takes the request by value, so rows built from vga start from the same unmodified frame.
  auto with = [](FrameRequest r, const std::function<void(FrameRequest&)>& change) {
    change(r);
    return r;
  };
  const FrameRequest vga = keptAt({640, 480}, k4x3);
  // Bars are computed in source pixels, before the final scale. For 4:3 at 720x480 into 1.5, the
  // width becomes 720 * 1.5 / 1.3333 = 810, which is 45 per side; that is lowered to the even 44,
  // and the padded width is 720 + 88 = 808. Top and bottom bars work alike: 1280x720 needs a
  // height of 960, so 120 goes above and below.
  const ShapeCase cases[] = {
      {"same size: the asked size is scaled to, no bars", vga, "scale=640:480", "1.33333333333333"},
      {"16:9 into 4:3 gets top and bottom bars in source pixels",
       with(keptAt({1280, 720}, k16x9), [](FrameRequest& r) { resizeTo(r, {640, 480}); }),
       "pad=1280:960:0:120:black,scale=640:480", "1.33333333333333"},
      {"a container that always letterboxes: 4:3 at 720x480 gets side bars, J even",
       with(keptAt({720, 480}, k4x3), [](FrameRequest& r) { r.alwaysLetterbox = true; }),
       "pad=808:480:44:0:black,scale=720:480", "1.5"},
      {"a portrait source gets side bars from the width formula",
       with(keptAt({480, 640}, "0.75"), [](FrameRequest& r) { resizeTo(r, {640, 480}); }),
       "pad=852:640:186:0:black,scale=640:480", "1.33333333333333"},
      {"a crop comes first and forces the scale back to the asked size",
       with(vga, [](FrameRequest& r) { cropTo(r, {10, 630, 20, 460}); }),
       "crop=620:440:10:20,scale=640:480", "1.33333333333333"},
      {"a crop as large as the picture is no crop",
       with(vga, [](FrameRequest& r) { cropTo(r, {0, 640, 0, 480}); }), "scale=640:480", "1.33333333333333"},
      {"PAL DVD preset: the source is scaled to the norm frame before its bars",
       with(vga, [](FrameRequest& r) { presetFrame(r, {720, 576}); }),
       "scale=720:576,pad=720:612:0:18:black,scale=720:576", "1.25"},
      {"preset without a norm frame keeps the preset's size: no bars, no scale",
       with(vga, [](FrameRequest& r) { presetFrame(r, {}); }), "", "1.33333333333333"},
      {"cropped preset: bars from the magnitude of a negative difference, the preset's aspect",
       with(keptAt({720, 576}, k16x9),
            [](FrameRequest& r) {
              cropTo(r, {10, 710, 38, 538});
              presetFrame(r, {720, 576});
            }),
       "crop=700:500:10:38,pad=700:508:0:4:black,scale=720:576", ""},
      {"no video: nothing shaped, the aspect word stays",
       with(vga, [](FrameRequest& r) { r.hasVideo = false, resizeTo(r, {}); }), "", "1.33333333333333"},
      {"a 16:9 DVD title kept at its size speaks its own ratio",
       with(keptAt({720, 480}, "1.5"), [](FrameRequest& r) { r.titleAspectCode = DVD_ASPECT_16_9; }),
       "scale=720:480", "16:9"},
      {"a resized 16:9 title: its ratio shapes the bars, the target's aspect is written",
       with(keptAt({720, 480}, "1.5"),
            [](FrameRequest& r) { r.titleAspectCode = DVD_ASPECT_16_9, resizeTo(r, {640, 480}); }),
       "pad=720:640:0:80:black,scale=640:480", "1.33333333333333"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameShape shape = shapeFrame(c.request);
    EXPECT_EQ(shape.filters.join(','), QString::fromLatin1(c.filters));
    EXPECT_EQ(shape.aspect, QString::fromLatin1(c.aspect));
  }
}

// A disc's frame is shown at 4:3 or, where the standard allows it, 16:9
// anamorphic; a picture of another shape is fitted in with black bars.
TEST(FrameGeometry, DiscFramesAreShownAtTheAspectsTheirDiscsAllow) {
  auto disc = [](FrameRequest r, FrameSize norm, DiscAspect allowed) {
    presetFrame(r, norm);
    r.discAspect = allowed;
    return r;
  };
  const ShapeCase cases[] = {
      {"a 4:3 picture fills a DVD frame at 4:3", disc(keptAt({640, 480}, k4x3), {720, 576}, DiscAspect::StandardOrWide),
       "scale=720:576", "4:3"},
      {"a 16:9 picture fills a DVD frame at 16:9, anamorphic",
       disc(keptAt({1280, 720}, k16x9), {720, 480}, DiscAspect::StandardOrWide), "scale=720:480", "16:9"},
      {"a 2.35 picture gets top and bottom bars inside 16:9",
       disc(keptAt({1880, 800}, "2.35"), {720, 576}, DiscAspect::StandardOrWide),
       "scale=720:436,pad=720:576:0:70:black", "16:9"},
      {"a 16:9 picture on a VCD gets bars inside 4:3",
       disc(keptAt({1280, 720}, k16x9), {352, 288}, DiscAspect::Standard), "scale=352:216,pad=352:288:0:36:black",
       "4:3"},
      {"a portrait picture gets side bars inside 4:3",
       disc(keptAt({480, 640}, "0.75"), {720, 576}, DiscAspect::StandardOrWide),
       "scale=404:576,pad=720:576:158:0:black", "4:3"},
      {"an anamorphic 16:9 DVD title keeps its frame and aspect",
       [&] {
         FrameRequest r = disc(keptAt({720, 576}, "1.25"), {720, 576}, DiscAspect::StandardOrWide);
         r.titleAspectCode = DVD_ASPECT_16_9;
         return r;
       }(),
       "scale=720:576", "16:9"},
      {"a crop keeps the source's pixel shape: the cropped 16:9 middle of a 4:3 frame is wide",
       [&] {
         FrameRequest r = disc(keptAt({640, 480}, k4x3), {720, 576}, DiscAspect::StandardOrWide);
         cropTo(r, {0, 640, 60, 420});
         return r;
       }(),
       "crop=640:360:0:60,scale=720:576", "16:9"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameShape shape = shapeFrame(c.request);
    EXPECT_EQ(shape.filters.join(','), QString::fromLatin1(c.filters));
    EXPECT_EQ(shape.aspect, QString::fromLatin1(c.aspect));
  }
}

// 854 x 480 cannot be written as a decimal aspect the encoder reads exactly:
// its pixels are marked square instead.
TEST(FrameGeometry, AFrameWithoutAShortAspectIsMarkedSquare) {
  FrameRequest r = keptAt({1280, 720}, k16x9);
  resizeTo(r, {854, 480});
  const FrameShape shape = shapeFrame(r);
  EXPECT_EQ(shape.filters.join(','), "scale=854:480,setsar=1");
  EXPECT_EQ(shape.aspect, "");
  resizeTo(r, {640, 360});
  EXPECT_EQ(shapeFrame(r).aspect, k16x9);
}

TEST(FrameGeometry, DisplayAspectFallsBackFromTitleToTextToPicture) {
  // A known title code wins over the text, so 4:3 beats "1.85". Text that is zero or no number is
  // passed over, leaving the picture's 720 / 480 = 1.5, and so does the unrecognised code 5.
  const struct {
    int code;
    const char* text;
    double aspect;
  } cases[] = {
      {DVD_ASPECT_4_3, "1.85", 4.0 / 3.0},  {DVD_ASPECT_16_9, "", 16.0 / 9.0}, {DVD_ASPECT_UNKNOWN, "1.85", 1.85},
      {DVD_ASPECT_UNKNOWN, "0", 1.5},       {DVD_ASPECT_UNKNOWN, "wide", 1.5}, {5, "", 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " \"" << c.text << '"');
    EXPECT_DOUBLE_EQ(displayAspect(c.code, QString::fromLatin1(c.text), {720, 480}), c.aspect);
  }
}

// The new width is height times aspect: 576 * 16 / 9 = 1024, and 576 * 1.35 = 777.6 becomes 778.
// The odd 321 survives because its pixels are already square. NaN has its own row since it
// compares false with everything, so a test for zero or less would not catch it.
TEST(FrameGeometry, SquarePixelFrameKeepsTheHeightAndWidensByTheDisplayAspect) {
  const struct {
    FrameSize picture;
    double aspect;
    FrameSize frame;
  } cases[] = {
      {{640, 360}, 16.0 / 9.0, {640, 360}},   // square pixels already
      {{321, 240}, 321.0 / 240, {321, 240}},  // an odd width stays
      {{720, 576}, 16.0 / 9.0, {1024, 576}},  // anamorphic PAL
      {{720, 480}, 4.0 / 3.0, {640, 480}},    // NTSC 4:3 narrows
      {{704, 576}, 1.35, {778, 576}},         // rounded to an even width
      {{640, 480}, 0, {640, 480}},            // unknown aspect
      {{640, 480}, std::nan(""), {640, 480}},
      {{0, 0}, 1.5, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height << " at " << c.aspect);
    EXPECT_EQ(squarePixelFrame(c.picture, c.aspect), c.frame);
  }
}

TEST(FrameGeometry, CropCutsOnlyWhenEnabledAndInsideThePicture) {
  const FrameSize source{640, 480};
  // This crop would cut on all sides, so the false result comes from the switch alone.
  EXPECT_FALSE(cropCutsPicture(false, {10, 630, 20, 460}, source));
  EXPECT_FALSE(cropCutsPicture(true, {0, 640, 0, 480}, source));
  // From here one edge at a time moves inwards by a single pixel, so leaving any edge out of the
  // comparison would fail one of these lines.
  EXPECT_TRUE(cropCutsPicture(true, {1, 640, 0, 480}, source));
  EXPECT_TRUE(cropCutsPicture(true, {0, 639, 0, 480}, source));
  EXPECT_TRUE(cropCutsPicture(true, {0, 640, 1, 480}, source));
  EXPECT_TRUE(cropCutsPicture(true, {0, 640, 0, 479}, source));
}

}  // namespace
