/*
 * Draws, moves and ages the vertical scratches of the old-film look, and makes new ones from the
 * random generator.
 */
#include "effects/ScratchLine.h"

#include "common/Rounding.h"

namespace ferrowind {

void TOLDLine::drawStep(Frame24& bitmap) {
  const double column = roundHalfEven(X);
  // Tested while still a double, since converting a value outside int's range is undefined.
  if (column >= 0 && column < bitmap.width()) {
    const int x = static_cast<int>(column);
    for (int y = 0; y < bitmap.height(); ++y) {
      uint8_t* p = bitmap.pixel(x, y);
      p[0] = Color.blue;
      p[1] = Color.green;
      p[2] = Color.red;
    }
  }
  step();
}

void TOLDLine::step() {
  X += Speed;
  Life -= 1;
  Dead = Life <= 0;
}

TOLDLine makeScratchLine(int frameWidth, EffectRandom& random) {
  const int width = random.random(3) + 1;
  const int life = random.random(90) + 10;
  // A draw of 5 gives speed 0, a line that stands still.
  const double speed = (random.random(10) - 5) / 5.0;
  const LineColor black{};
  const int x = random.random(frameWidth);
  return TOLDLine(x, width, life, speed, black);
}

}  // namespace ferrowind
