#pragma once

#include "effects/Frame24.h"

namespace ferrowind {

// Bell for thumbnails (soft, no ringing); Hermite for snapshots (sharper).
enum class ResampleFilter { Bell, Hermite };

// Separable resampling of the whole picture to width x height. When shrinking,
// the kernel widens with the scale so that every source pixel contributes.
// An empty source or a non-positive size gives an empty picture.
Frame24 resample(const Frame24& source, int width, int height, ResampleFilter filter);

// The size that fits a w x h picture into the box keeping its aspect ratio
// (at least 1 x 1; 0 x 0 when the picture has no size).
struct FitSize {
  int width = 0;
  int height = 0;
};
FitSize fitInto(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

// The picture scaled to fit the box keeping its aspect ratio, centred on black.
// An empty source gives a black box.
Frame24 fitOnBlack(const Frame24& source, int boxWidth, int boxHeight, ResampleFilter filter);

}  // namespace ferrowind
