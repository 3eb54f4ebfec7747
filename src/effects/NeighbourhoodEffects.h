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

// Pieces of the effects above for working on parts of a picture apart; each
// gives what the whole pass gives on its part when the pixels it reads are
// as the whole pass would find them (BandedEffects sees to that).
//
// Mosaic's block rows starting at rowBegin, rowBegin + ys, ... below rowEnd;
// a sample row at rowEnd or below is read from `rowAtEnd` (row rowEnd as it
// was before the pass) when given.
void mosaicBlockRows(Frame24& picture, int xs, int ys, int rowBegin, int rowEnd, const uint8_t* rowAtEnd);
// One row of SplitBlur or Sharpen, as the whole pass does it.
void splitBlurRow(Frame24& picture, int s, int y);
void sharpenRow(Frame24& picture, int s, int y);
// The pixels x0 ... x1 - 1 of a row whose rows y - s and y + s both exist.
void splitBlurSegment(Frame24& picture, int s, int y, int x0, int x1);
void sharpenSegment(Frame24& picture, int s, int y, int x0, int x1);
// Emboss on rows y0 ... y1 - 1: row y1 is read from `rowAtEnd` when given;
// `kept` is the partner of the last two rows, taken before the pass.
void embossRows(Frame24& picture, int y0, int y1, const uint8_t* rowAtEnd, const uint8_t* kept);
inline int embossPartnerColumn(int width) { return width > 1 ? 1 : 0; }

}  // namespace ferrowind
