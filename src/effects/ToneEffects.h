#pragma once

#include "effects/Frame24.h"

#include <array>
#include <cstdint>

namespace ferrowind {

using ByteTable = std::array<uint8_t, 256>;

// The tables of the table effects, exposed so that their end points can be
// checked directly.
ByteTable brightnessTable(int amount);
ByteTable contrastTable(int amount);
ByteTable addTable(int amount);

// Table effects: every channel byte c of every pixel becomes T[c].
void applyBrightness(Frame24& picture, int amount);
void applyContrast(Frame24& picture, int amount);
void applyAddChannels(Frame24& picture, int red, int green, int blue);

// s from 0 (grey) over 256 (unchanged) to 510 (twice as saturated).
void applySaturation(Frame24& picture, int s);

// The same on the rows [y0, y1) alone: every pixel's result depends on that
// pixel only, so bands of rows may be done apart.
void applyBrightnessRows(Frame24& picture, int amount, int y0, int y1);
void applyContrastRows(Frame24& picture, int amount, int y0, int y1);
void applyAddChannelsRows(Frame24& picture, int red, int green, int blue, int y0, int y1);
void applySaturationRows(Frame24& picture, int s, int y0, int y1);

}  // namespace ferrowind
