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

  // A 24-bit copy of a BGR (3 bytes per pixel) or BGRX (4 bytes per pixel)
  // picture; any other depth, or a view without pixels, gives an empty picture.
  static Frame24 copyOf(const BitmapView& source);
  static Frame24 copyOf(const uint8_t* bits, int width, int height, int stride, int bytesPerPixel);

  // Like copyOf, but reuses this picture's memory when the size allows.
  void assign(const uint8_t* bits, int width, int height, int stride, int bytesPerPixel);
  void assign(const BitmapView& source);

  // A black picture of the new size (the previous pixels are not kept).
  void resize(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int stride() const { return m_stride; }
  bool isEmpty() const { return m_width <= 0 || m_height <= 0; }

  uint8_t* row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_stride; }
  const uint8_t* row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_stride; }
  uint8_t* pixel(int x, int y) { return row(y) + 3 * x; }
  const uint8_t* pixel(int x, int y) const { return row(y) + 3 * x; }
  uint8_t* bits() { return m_pixels.data(); }
  const uint8_t* bits() const { return m_pixels.data(); }
  size_t byteCount() const { return m_pixels.size(); }

  BitmapView view() { return BitmapView{m_pixels.data(), m_width, m_height, m_stride, 3}; }

  // Scales the whole picture into the whole of `target` (which keeps its size)
  // with bilinear interpolation, pixel centres aligned.
  void scaleBilinearInto(Frame24& target) const;
  // The target's rows [y0, y1) of the same scaling.
  void scaleBilinearRowsInto(Frame24& target, int y0, int y1) const;

  // Draws the picture onto `target` at (0, 0), clipped to the target's size.
  // A BGRX target keeps its fourth bytes.
  void drawOnto(const BitmapView& target) const;

  friend bool operator==(const Frame24& a, const Frame24& b);

  static int strideFor(int width) { return (width * 3 + 3) & ~3; }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
  std::vector<uint8_t> m_pixels;
};

}  // namespace ferrowind
