/*
 * Mirrors pictures and adds random grain, in place. The whole-picture calls hand their full range
 * to the row versions, which can also run on bands.
 */
#include "effects/PixelEffects.h"

#include <algorithm>

namespace ferrowind {

// With an odd height the middle row belongs to no pair and stays: height 5 swaps pairs 0 and 1.
void applyFlipVertical(Frame24& picture) { flipVerticalPairs(picture, 0, picture.height() / 2); }

void flipVerticalPairs(Frame24& picture, int i0, int i1) {
  const int h = picture.height();
  const size_t rowBytes = static_cast<size_t>(picture.width()) * 3;
  for (int i = i0; i < i1; ++i) std::swap_ranges(picture.row(i), picture.row(i) + rowBytes, picture.row(h - 1 - i));
}

void applyFlipHorizontal(Frame24& picture) { applyFlipHorizontalRows(picture, 0, picture.height()); }

void applyFlipHorizontalRows(Frame24& picture, int y0, int y1) {
  const int w = picture.width();
  for (int y = y0; y < y1; ++y) {
    uint8_t* left = picture.row(y);
    uint8_t* right = left + 3 * (w - 1);
    // The pointers stop when they meet or cross, so the centre pixel of an odd width is left
    // alone.
    for (; left < right; left += 3, right -= 3) {
      std::swap(left[0], right[0]);
      std::swap(left[1], right[1]);
      std::swap(left[2], right[2]);
    }
  }
}

void applyNoise(Frame24& picture, int a, EffectRandom& random) { applyNoiseRows(picture, a, random, 0, picture.height()); }

void applyNoiseRows(Frame24& picture, int a, EffectRandom& random, int y0, int y1) {
  // Returns before any draw, leaving the generator as it was.
  if (a < 1) return;
  const int half = a / 2;
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = picture.row(y);
    for (int x = 0; x < picture.width(); ++x, p += 3) {
      // With a = 10, d runs from -5 to 4.
      const int d = random.random(a) - half;
      p[0] = static_cast<uint8_t>(std::clamp(p[0] + d, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(p[1] + d, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(p[2] + d, 0, 255));
    }
  }
}

}  // namespace ferrowind
