#include "effects/ToneEffects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ferrowind {

namespace {

uint8_t clampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Eight bytes per step through one table: the loads and stores stay wide
// while the look-ups go byte by byte.
void mapBytes(uint8_t* bytes, int count, const uint8_t* table) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    const uint64_t mapped = uint64_t(table[word & 0xFF]) | uint64_t(table[(word >> 8) & 0xFF]) << 8 |
                            uint64_t(table[(word >> 16) & 0xFF]) << 16 |
                            uint64_t(table[(word >> 24) & 0xFF]) << 24 |
                            uint64_t(table[(word >> 32) & 0xFF]) << 32 |
                            uint64_t(table[(word >> 40) & 0xFF]) << 40 |
                            uint64_t(table[(word >> 48) & 0xFF]) << 48 | uint64_t(table[word >> 56]) << 56;
    std::memcpy(bytes + i, &mapped, 8);
  }
  for (; i < count; ++i) bytes[i] = table[bytes[i]];
}

void applyTable(Frame24& picture, const ByteTable& table) {
  const int rowBytes = picture.width() * 3;
  for (int y = 0; y < picture.height(); ++y) mapBytes(picture.row(y), rowBytes, table.data());
}

}  // namespace

ByteTable brightnessTable(int amount) {
  ByteTable table;
  for (int i = 0; i < 256; ++i) {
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

void applyBrightness(Frame24& picture, int amount) { applyTable(picture, brightnessTable(amount)); }

void applyContrast(Frame24& picture, int amount) { applyTable(picture, contrastTable(amount)); }

void applyAddChannels(Frame24& picture, int red, int green, int blue) {
  if (picture.isEmpty()) return;
  // Three tables in pixel order, repeated over four pixels: twelve bytes,
  // which keeps every look-up on a fixed table.
  const ByteTable tb = addTable(blue), tg = addTable(green), tr = addTable(red);
  const int rowBytes = picture.width() * 3;
  for (int y = 0; y < picture.height(); ++y) {
    uint8_t* p = picture.row(y);
    int i = 0;
    for (; i + 12 <= rowBytes; i += 12) {
      p[i] = tb[p[i]], p[i + 1] = tg[p[i + 1]], p[i + 2] = tr[p[i + 2]];
      p[i + 3] = tb[p[i + 3]], p[i + 4] = tg[p[i + 4]], p[i + 5] = tr[p[i + 5]];
      p[i + 6] = tb[p[i + 6]], p[i + 7] = tg[p[i + 7]], p[i + 8] = tr[p[i + 8]];
      p[i + 9] = tb[p[i + 9]], p[i + 10] = tg[p[i + 10]], p[i + 11] = tr[p[i + 11]];
    }
    for (; i < rowBytes; i += 3) p[i] = tb[p[i]], p[i + 1] = tg[p[i + 1]], p[i + 2] = tr[p[i + 2]];
  }
}

void applySaturation(Frame24& picture, int s) {
  if (picture.isEmpty()) return;
  int16_t weighted[256];
  for (int i = 0; i < 256; ++i) weighted[i] = static_cast<int16_t>((i * s) / 256);
  int16_t grey[766];
  for (int k = 0; k < 766; ++k) grey[k] = static_cast<int16_t>(k / 3 - weighted[k / 3]);
  for (int y = 0; y < picture.height(); ++y) {
    uint8_t* p = picture.row(y);
    uint8_t* const end = p + picture.width() * 3;
    for (; p != end; p += 3) {
      const int g = grey[p[0] + p[1] + p[2]];
      p[0] = clampByte(g + weighted[p[0]]);
      p[1] = clampByte(g + weighted[p[1]]);
      p[2] = clampByte(g + weighted[p[2]]);
    }
  }
}

}  // namespace ferrowind
