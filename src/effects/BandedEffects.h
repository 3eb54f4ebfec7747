#pragma once

#include "effects/BandPool.h"
#include "effects/EffectRandom.h"
#include "effects/Frame24.h"

namespace ferrowind {

// The effects of a picture cut into pieces that the pool's threads do at
// once. Each gives exactly what its whole-picture version gives, the same
// bytes and the same generator state afterwards: the neighbourhood effects
// read every pixel as the whole pass, top to bottom and left to right, would
// find it; Noise gives each band the draws the whole pass would give it.
// A pool of one thread runs the whole-picture versions.

// Runs rows(y0, y1) on row bands of the picture at once: for steps whose
// every pixel depends on that pixel alone. Rows `width` pixels wide make
// bands of some 128 K pixels at least, so that a cheap step on a small
// picture wakes few threads.
void forEachRowBand(BandPool& pool, int height, const std::function<void(int y0, int y1)>& rows, int width = 0);

void applyFlipVertical(Frame24& picture, BandPool& pool);
void applyMosaic(Frame24& picture, int xs, int ys, BandPool& pool);
void applySplitBlur(Frame24& picture, int s, BandPool& pool);
void applyBlur(Frame24& picture, int v, BandPool& pool);
void applySharpen(Frame24& picture, int s, BandPool& pool);
void applyEmboss(Frame24& picture, BandPool& pool);
void applyNoise(Frame24& picture, int a, EffectRandom& random, BandPool& pool);

}  // namespace ferrowind
