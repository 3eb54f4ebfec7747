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

}  // namespace ferrowind
