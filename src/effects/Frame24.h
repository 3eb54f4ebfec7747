#pragma once

#include "common/BitmapView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrowind {

// The 24-bit working picture of the effects: BGR, top-down, rows padded to a
// multiple of 4 bytes. Owns its pixels.
class Frame24 {
 public:
  Frame24() = default;
  Frame24(int width, int height);  // black picture

  int width() const { return m_width; }
  int height() const { return m_height; }
  int stride() const { return m_stride; }
  bool isEmpty() const { return m_width <= 0 || m_height <= 0; }

  uint8_t* row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_stride; }
  const uint8_t* row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_stride; }
  uint8_t* bits() { return m_pixels.data(); }
  const uint8_t* bits() const { return m_pixels.data(); }
  size_t byteCount() const { return m_pixels.size(); }

  BitmapView view() { return BitmapView{m_pixels.data(), m_width, m_height, m_stride, 3}; }

  static int strideFor(int width) { return (width * 3 + 3) & ~3; }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
  std::vector<uint8_t> m_pixels;
};

}  // namespace ferrowind
