#pragma once

#include "effects/EffectRandom.h"
#include "effects/Frame24.h"

namespace ferrowind {

// Swaps row i with row H - 1 - i.
void applyFlipVertical(Frame24& picture);
// Swaps pixel j with pixel W - 1 - j in every row.
void applyFlipHorizontal(Frame24& picture);

// Adds d = Random(a) - a div 2 to all three channels of each pixel (one d
// per pixel), clamped.
void applyNoise(Frame24& picture, int a, EffectRandom& random);

// Parts of the above: the row pairs (i, H - 1 - i) for i0 <= i < i1; the
// rows [y0, y1). Noise draws from `random` as it stands, so a band starting
// at row y0 is given the generator advanced by y0 x W draws.
void flipVerticalPairs(Frame24& picture, int i0, int i1);
void applyFlipHorizontalRows(Frame24& picture, int y0, int y1);
void applyNoiseRows(Frame24& picture, int a, EffectRandom& random, int y0, int y1);

}  // namespace ferrowind
