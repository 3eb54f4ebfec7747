/*
 * Builds small pictures from literal rows of values and reads them back, so that an effect test
 * can state its input and its expected result as plain numbers. The builders describe pixels as
 * rows of colours and hand them to make, which alone writes into a frame. The readers go back
 * through the same pixel pointer and the same blue, green, red byte order.
 */
#pragma once

#include "effects/Frame24.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

// Small pictures for the effect tests.
namespace pictures {

struct Bgr {
  int blue, green, red;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

// GoogleTest finds this by the type's own namespace, so it must stay beside the type.
inline void PrintTo(const Bgr& p, std::ostream* os) { *os << "(" << p.blue << "," << p.green << "," << p.red << ")"; }

// Rows of pixels, top row first.
inline ferrowind::Frame24 make(const std::vector<std::vector<Bgr>>& rows) {
  // The first row sets the width: there must be at least one row, and no later row may be shorter.
  ferrowind::Frame24 frame(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      uint8_t* p = frame.pixel(x, y);
      // Levels narrow to one byte, so 256 would be stored as 0.
      p[0] = static_cast<uint8_t>(rows[y][x].blue);
      p[1] = static_cast<uint8_t>(rows[y][x].green);
      p[2] = static_cast<uint8_t>(rows[y][x].red);
    }
  return frame;
}

// Rows of grey levels (all three channels equal), top row first.
inline ferrowind::Frame24 grey(const std::vector<std::vector<int>>& rows) {
  std::vector<std::vector<Bgr>> pixels;
  for (const auto& row : rows) {
    pixels.emplace_back();
    for (int v : row) pixels.back().push_back(Bgr{v, v, v});
  }
  return make(pixels);
}

inline ferrowind::Frame24 uniform(int width, int height, Bgr colour) {
  return make(std::vector<std::vector<Bgr>>(height, std::vector<Bgr>(width, colour)));
}

// Every pixel different, every channel different: blue 7x + 3y + 1,
// green 11y + 5, red x * y + 9 (mod 256).
inline ferrowind::Frame24 distinct(int width, int height) {
  std::vector<std::vector<Bgr>> rows(height, std::vector<Bgr>(width));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[y][x] = Bgr{(7 * x + 3 * y + 1) % 256, (11 * y + 5) % 256, (x * y + 9) % 256};
  return make(rows);
}

inline Bgr at(const ferrowind::Frame24& frame, int x, int y) {
  const uint8_t* p = frame.pixel(x, y);
  return Bgr{p[0], p[1], p[2]};
}

// Reads the blue byte alone; isGrey tells whether it speaks for the other two.
inline std::vector<std::vector<int>> greyLevels(const ferrowind::Frame24& frame) {
  std::vector<std::vector<int>> rows(frame.height());
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) rows[y].push_back(frame.pixel(x, y)[0]);
  return rows;
}

inline bool isGrey(const ferrowind::Frame24& frame) {
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const uint8_t* p = frame.pixel(x, y);
      if (p[0] != p[1] || p[1] != p[2]) return false;
    }
  return true;
}

}  // namespace pictures
