#pragma once

#include "effects/EffectRandom.h"
#include "effects/Frame24.h"

#include <cstdint>

namespace ferrowind {

struct LineColor {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
};

// One scratch line of the old-film look: a 1-pixel column drawn over the
// whole height that drifts sideways and dies after `Life` frames.
struct TOLDLine {
  TOLDLine(int x, int width, int life, double speed, LineColor color)
      : Life(life), X(x), Speed(speed), Color(color), Width(width) {}

  // Draws the column at Round(X) (nothing when it lies outside the picture),
  // then moves by Speed and counts one frame of life down.
  void drawStep(Frame24& bitmap);
  // The move and the frame of life alone, as drawStep makes them.
  void step();

  bool Dead = false;
  int Life = 0;
  double X = 0;
  double Speed = 0;
  LineColor Color;
  int Width = 1;  // kept with the line; drawing is always 1 pixel wide
};

// A new line with random values, drawn in this order: Width 1 ... 3,
// Life 10 ... 99, Speed -1.0 ... 0.8 in steps of 0.2, X 0 ... frameWidth - 1.
TOLDLine makeScratchLine(int frameWidth, EffectRandom& random);

}  // namespace ferrowind
