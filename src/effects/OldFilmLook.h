#pragma once

#include "effects/BandPool.h"
#include "effects/EffectRandom.h"
#include "effects/Frame24.h"
#include "effects/OldFilmFrameSource.h"
#include "effects/ScratchLine.h"

#include <vector>

namespace ferrowind {

// Per pixel and channel: A := A x C div 255; D := (C + (alpha x (A - C))
// div 256) mod 256, the division rounding toward minus infinity. All three
// pictures have the same size.
void multiplyBlend(Frame24& d, Frame24& a, const Frame24& c, int alpha);
// The same on the rows [y0, y1).
void multiplyBlendRows(Frame24& d, Frame24& a, const Frame24& c, int alpha, int y0, int y1);

// Moves the clip on by at least two pictures, looping at its end: one
// picture is decoded and dropped, then decoding goes on until a picture comes
// out. False when the clip gives no picture even from its start.
bool advanceOldFilmClip(OldFilmFrameSource& clip);

// Draws every scratch line once onto `picture`; a line that dies is replaced
// by a new one (made after a Reseed) at the end of the list.
void drawScratchLines(Frame24& picture, std::vector<TOLDLine>& lines, EffectRandom& random);
// What drawScratchLines does to the lines and the generator, for a picture
// `frameWidth` wide, without a picture to draw on.
void advanceScratchLines(std::vector<TOLDLine>& lines, int frameWidth, EffectRandom& random);

// Puts the clip where `advances` calls of advanceOldFilmClip from its start
// leave it. The clip loops, so at most two of its loops are decoded, however
// many advances are asked. False when it gives no picture.
bool positionOldFilmClip(OldFilmFrameSource& clip, int64_t advances);

// The old-film picture of `frame`: scratch lines, W x H random bytes of the
// frame put back over them, and the next clip picture multiplied in. Without
// a clip, or when the clip gives no picture, the texture step is left out.
Frame24 composeOldFilm(const Frame24& frame, std::vector<TOLDLine>& lines, OldFilmFrameSource* clip,
                       EffectRandom& random);
// The same picture and the same generator state afterwards, with the random
// byte copies, the scaling and the blend shared out over the pool.
Frame24 composeOldFilm(const Frame24& frame, std::vector<TOLDLine>& lines, OldFilmFrameSource* clip,
                       EffectRandom& random, BandPool& pool);

}  // namespace ferrowind
