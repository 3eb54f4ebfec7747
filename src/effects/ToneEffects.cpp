/*
 * Changes brightness, contrast, colour balance and saturation, one row at a time and in place. The
 * whole-picture calls pass their full height to the row-range versions, which first clamp the
 * amounts and then run the vector loops. That clamping is what keeps the 16-bit arithmetic from
 * overflowing, so the loops must not be called with raw amounts. The table builders give the same
 * mappings byte by byte for amounts from -255 to 255.
 */
#include "effects/ToneEffects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ferrowind {

namespace {

uint8_t clampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// The row loops compute each table's formula directly in 16-bit lanes, which
// the compiler turns into vector code; the results are those of the tables.
// Each loop is built twice, for AVX2 and for any x86-64, and picked at load.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FERROWIND_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define FERROWIND_VECTOR_CLONES
#endif

// Moves each byte towards 255 by amount / 256 of the gap. The amount must be 0 to 255, so the
// product stays at or below 65025. With amount 128, 100 becomes 100 + (155 * 128 >> 8) = 177.
FERROWIND_VECTOR_CLONES
void brightenRow(uint8_t* __restrict p, int count, int amount) {
  const uint16_t a = static_cast<uint16_t>(amount);
  for (int i = 0; i < count; ++i) p[i] = static_cast<uint8_t>(p[i] + ((static_cast<uint16_t>(255 - p[i]) * a) >> 8));
}

// Takes away amount / 256 of each byte, again for 0 to 255: with amount 128, 100 becomes 50. An
// amount of 0 changes nothing.
FERROWIND_VECTOR_CLONES
void darkenRow(uint8_t* __restrict p, int count, int amount) {
  const uint16_t a = static_cast<uint16_t>(amount);
  for (int i = 0; i < count; ++i) p[i] = static_cast<uint8_t>(p[i] - ((static_cast<uint16_t>(p[i]) * a) >> 8));
}

FERROWIND_VECTOR_CLONES
void contrastRow(uint8_t* __restrict p, int count, int amount) {
  // D = (|128 - i| x a) / 256 truncated toward zero: the magnitude is
  // floored, the sign follows a.
  const int16_t magnitude = static_cast<int16_t>(amount < 0 ? -amount : amount);
  const int16_t sign = amount < 0 ? -1 : 1;
  for (int i = 0; i < count; ++i) {
    const int16_t v = p[i];
    // The distance is at most 128 and the magnitude at most 255; their product, 32640, just fits a
    // signed 16-bit value.
    const int16_t distance = static_cast<int16_t>(v < 128 ? 128 - v : v - 128);
    const int16_t d = static_cast<int16_t>(sign * static_cast<int16_t>((distance * magnitude) >> 8));
    // With amount 128, 50 moves away from the middle by 78 * 128 >> 8 = 39 to 11, and 200 moves by
    // 36 to 236. A negative amount turns d round and pulls both towards the middle.
    const int16_t out = static_cast<int16_t>(v < 127 ? v - d : v + d);
    p[i] = static_cast<uint8_t>(out < 0 ? 0 : out > 255 ? 255 : out);
  }
}

FERROWIND_VECTOR_CLONES
void addRow(uint8_t* __restrict p, const int16_t* __restrict addend, int count) {
  for (int i = 0; i < count; ++i) {
    // With addends from -255 to 255 the sum lies between -255 and 510, so it fits before it is
    // clamped.
    const int16_t out = static_cast<int16_t>(p[i] + addend[i]);
    p[i] = static_cast<uint8_t>(out < 0 ? 0 : out > 255 ? 255 : out);
  }
}

// W(c) = (c x s) div 256 for s up to 510, split as s = 256 h + l so that
// every product fits 16 bits: c h + (c l) div 256.
FERROWIND_VECTOR_CLONES
void saturateRow(uint8_t* __restrict p, int pixels, int s) {
  const uint16_t high = static_cast<uint16_t>(s >> 8);
  const uint16_t low = static_cast<uint16_t>(s & 0xFF);
  for (int x = 0; x < pixels; ++x) {
    const uint16_t b = p[3 * x], g = p[3 * x + 1], r = p[3 * x + 2];
    const uint16_t mean = static_cast<uint16_t>(((b + g + r) * 43691u) >> 17);  // k div 3 for k <= 765
    // The part of the mean added back to each channel, negative once s exceeds 256. With s = 384
    // and channels 100, 100, 160, the mean is 120 and grey is 120 - 180 = -60, which gives 90, 90,
    // 180. At s = 256 nothing changes, and at 0 all three channels become the mean.
    const int16_t grey = static_cast<int16_t>(mean - (mean * high + ((mean * low) >> 8)));
    const int16_t nb = static_cast<int16_t>(grey + b * high + ((b * low) >> 8));
    const int16_t ng = static_cast<int16_t>(grey + g * high + ((g * low) >> 8));
    const int16_t nr = static_cast<int16_t>(grey + r * high + ((r * low) >> 8));
    p[3 * x] = static_cast<uint8_t>(nb < 0 ? 0 : nb > 255 ? 255 : nb);
    p[3 * x + 1] = static_cast<uint8_t>(ng < 0 ? 0 : ng > 255 ? 255 : ng);
    p[3 * x + 2] = static_cast<uint8_t>(nr < 0 ? 0 : nr > 255 ? 255 : nr);
  }
}

}  // namespace

ByteTable brightnessTable(int amount) {
  ByteTable table;
  for (int i = 0; i < 256; ++i) {
    // An amount of 0 takes the other branch, which then leaves each value as it is.
    if (amount > 0)
      table[i] = clampByte(i + ((255 - i) * amount) / 256);
    else
      table[i] = clampByte(i - (i * std::abs(amount)) / 256);
  }
  return table;
}

ByteTable contrastTable(int amount) {
  ByteTable table;
  for (int i = 0; i < 256; ++i) {
    const int d = (std::abs(128 - i) * amount) / 256;  // C++ division truncates toward zero
    table[i] = clampByte(i < 127 ? i - d : i + d);
  }
  return table;
}

ByteTable addTable(int amount) {
  ByteTable table;
  for (int i = 0; i < 256; ++i) table[i] = clampByte(i + amount);
  return table;
}

void applyBrightness(Frame24& picture, int amount) { applyBrightnessRows(picture, amount, 0, picture.height()); }
void applyContrast(Frame24& picture, int amount) { applyContrastRows(picture, amount, 0, picture.height()); }
void applyAddChannels(Frame24& picture, int red, int green, int blue) {
  applyAddChannelsRows(picture, red, green, blue, 0, picture.height());
}
void applySaturation(Frame24& picture, int s) { applySaturationRows(picture, s, 0, picture.height()); }

void applyBrightnessRows(Frame24& picture, int amount, int y0, int y1) {
  // Amounts beyond the range act like its ends. Even 255 does not quite reach white from black:
  // 255 * 255 >> 8 is 254.
  const int a = std::clamp(amount, -255, 255);
  const int rowBytes = picture.width() * 3;
  for (int y = y0; y < y1; ++y)
    a > 0 ? brightenRow(picture.row(y), rowBytes, a) : darkenRow(picture.row(y), rowBytes, -a);
}

void applyContrastRows(Frame24& picture, int amount, int y0, int y1) {
  const int a = std::clamp(amount, -255, 255);
  const int rowBytes = picture.width() * 3;
  for (int y = y0; y < y1; ++y) contrastRow(picture.row(y), rowBytes, a);
}

void applyAddChannelsRows(Frame24& picture, int red, int green, int blue, int y0, int y1) {
  const int rowBytes = picture.width() * 3;
  std::vector<int16_t> addend(static_cast<size_t>(rowBytes));
  // One row of addends in the pixels' blue, green, red order serves all rows. Clamping to 255
  // either way loses nothing, since that already drives any byte to its limit.
  for (int i = 0; i + 2 < rowBytes; i += 3) {
    addend[i] = static_cast<int16_t>(std::clamp(blue, -255, 255));
    addend[i + 1] = static_cast<int16_t>(std::clamp(green, -255, 255));
    addend[i + 2] = static_cast<int16_t>(std::clamp(red, -255, 255));
  }
  for (int y = y0; y < y1; ++y) addRow(picture.row(y), addend.data(), rowBytes);
}

void applySaturationRows(Frame24& picture, int s, int y0, int y1) {
  // Above 510 the split into high and low parts would no longer keep to the range saturateRow is
  // written for; below 0 it would not hold at all.
  const int clamped = std::clamp(s, 0, 510);
  for (int y = y0; y < y1; ++y) saturateRow(picture.row(y), picture.width(), clamped);
}

}  // namespace ferrowind
