#pragma once

#include <cstdint>

namespace ferrowind {

// A caller-owned picture buffer that media code paints into: BGR (3 bytes per
// pixel) or BGRX (4 bytes per pixel), top-down, `stride` bytes per row.
struct BitmapView {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  int bytesPerPixel = 3;
};

}  // namespace ferrowind
