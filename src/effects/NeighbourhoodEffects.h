#pragma once

#include "effects/Frame24.h"

namespace ferrowind {

// The neighbourhood effects work in place, rows top to bottom and pixels
// left to right; their reads see the values already written.

// Blocks of xs x ys filled with one sample pixel; nothing when xs or ys < 1.
void applyMosaic(Frame24& picture, int xs, int ys);

// One pass: each channel becomes the mean of the four pixels at distance s
// diagonally, clamped to the picture's edges.
void applySplitBlur(Frame24& picture, int s);

// SplitBlur(v), SplitBlur(v - 1), ..., SplitBlur(1).
void applyBlur(Frame24& picture, int v);

// One pass against the eight neighbours at distance s.
void applySharpen(Frame24& picture, int s);

// Each channel p becomes (p + 255 - q) div 2 with q the pixel one down and
// one right (clamped to the last column); the last two rows use pixel 1 of
// the last row as it was before the pass. Pictures one pixel wide take
// column 0 where column 1 is missing, so every size is defined.
void applyEmboss(Frame24& picture);

}  // namespace ferrowind
