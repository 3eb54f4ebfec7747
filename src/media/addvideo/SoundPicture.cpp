/*
 * Draws two joined notes pixel by pixel into a new 24-bit frame. `soundPicture` fills the ground,
 * then paints heads, stems and beam over it, all going through `put`, which does the clipping for
 * every shape.
 */
#include "media/addvideo/SoundPicture.h"

#include <algorithm>

namespace ferrowind {

namespace {

struct Bgr {
  uint8_t b, g, r;
};

constexpr Bgr kGround{0x2A, 0x22, 0x1C};
constexpr Bgr kNote{0xC4, 0xB8, 0x2E};

// Points outside the picture are dropped, so the shapes may reach past the edges at small sizes.
void put(Frame24& picture, int x, int y, Bgr colour) {
  if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) return;
  uint8_t* p = picture.pixel(x, y);
  p[0] = colour.b;
  p[1] = colour.g;
  p[2] = colour.r;
}

void fillRect(Frame24& picture, int left, int top, int width, int height, Bgr colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) put(picture, x, y, colour);
  }
}

// A note head: an ellipse leaning like a written one.
void fillHead(Frame24& picture, double cx, double cy, double rx, double ry, Bgr colour) {
  constexpr double kLean = 0.35;
  // Two spare pixels on each side keep the cut to int from losing edge pixels; the ellipse test
  // below decides what is painted.
  for (int y = int(cy - ry - 2); y <= int(cy + ry + 2); ++y) {
    for (int x = int(cx - rx - 2); x <= int(cx + rx + 2); ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      // Turns the offset from the centre into the leaning axes before the usual ellipse test,
      // which measures from pixel centres.
      const double u = dx + kLean * dy;
      const double v = dy - kLean * dx;
      if ((u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0) put(picture, x, y, colour);
    }
  }
}

}  // namespace

Frame24 soundPicture(int width, int height) {
  Frame24 picture(width, height);
  if (picture.isEmpty()) return picture;
  fillRect(picture, 0, 0, width, height, kGround);
  // Drawn on a 50 x 38 grid and scaled to the asked size.
  const double sx = width / 50.0;
  const double sy = height / 38.0;
  // Rounded to the nearest pixel but at least 1, so that stems do not vanish in a tiny picture.
  const int stem = std::max(1, int(2 * sx + 0.5));
  const double headRx = 4.6 * sx, headRy = 3.4 * sy;
  const double leftHeadX = 17 * sx, rightHeadX = 33 * sx;
  const double leftHeadY = 28 * sy, rightHeadY = 25 * sy;
  fillHead(picture, leftHeadX, leftHeadY, headRx, headRy, kNote);
  fillHead(picture, rightHeadX, rightHeadY, headRx, headRy, kNote);
  // The stem's right edge meets the head's right edge. At 50 x 38 this gives int(17 + 4.6 - 2) =
  // 19 for the left stem and 35 for the right.
  const int leftStemX = int(leftHeadX + headRx - stem);
  const int rightStemX = int(rightHeadX + headRx - stem);
  const int beamTop = int(7 * sy);
  const int beamHeight = std::max(2, int(4 * sy + 0.5));
  fillRect(picture, leftStemX, beamTop, stem, int(leftHeadY) - beamTop, kNote);
  fillRect(picture, rightStemX, beamTop, stem, int(rightHeadY) - beamTop, kNote);
  // The stem width is added so that the beam also covers the right stem: at 50 x 38 it is 35 - 19
  // + 2 = 18 pixels wide.
  fillRect(picture, leftStemX, beamTop, rightStemX - leftStemX + stem, beamHeight, kNote);
  return picture;
}

}  // namespace ferrowind
