/*
 * Brings 24-bit and 32-bit pictures into one padded 24-bit layout, scales them with fixed-point
 * arithmetic and writes them back to a view. The copying functions all go through the assign that
 * takes raw bits, which sets size, stride and buffer together. Scaling first works out the source
 * positions for each axis, then blends four source pixels for each target pixel.
 */
#include "effects/Frame24.h"

#include <algorithm>
#include <cstring>

namespace ferrowind {

namespace {

// The stride test also turns away negative strides, so rows have to run forward in memory. A width
// of 100 at 4 bytes needs a stride of at least 400.
bool usableSource(const uint8_t* bits, int width, int height, int stride, int bytesPerPixel) {
  return bits != nullptr && width > 0 && height > 0 && (bytesPerPixel == 3 || bytesPerPixel == 4) &&
         stride >= width * bytesPerPixel;
}

// Source position of each target column or row: the lower neighbour and the
// weight of the upper one in 1/256.
struct Tap {
  int low;
  int high;
  int weight;
};

// Both lengths must be above 0. Going from 2 to 4 pixels, scale is 32768 and the positions are
// -16384, 16384, 49152 and 81920. Clamping turns the first into 0 and the last into 65536, so the
// low neighbours are 0, 0, 0, 1 and the weights 0, 64, 192, 0.
std::vector<Tap> bilinearTaps(int sourceLength, int targetLength) {
  std::vector<Tap> taps(static_cast<size_t>(targetLength));
  const int64_t scale = (static_cast<int64_t>(sourceLength) << 16) / targetLength;
  for (int i = 0; i < targetLength; ++i) {
    int64_t pos = ((2 * static_cast<int64_t>(i) + 1) * scale) / 2 - 32768;  // 16.16, centre aligned
    pos = std::clamp<int64_t>(pos, 0, static_cast<int64_t>(sourceLength - 1) << 16);
    const int low = static_cast<int>(pos >> 16);
    taps[static_cast<size_t>(i)] = Tap{low, std::min(low + 1, sourceLength - 1),
                                       static_cast<int>((pos & 0xFFFF) >> 8)};
  }
  return taps;
}

}  // namespace

// If either size is not positive both become 0. The stride is computed from m_width, and the
// buffer from the stride, so these fields must stay declared in this order.
Frame24::Frame24(int width, int height)
    : m_width(width > 0 && height > 0 ? width : 0),
      m_height(width > 0 && height > 0 ? height : 0),
      m_stride(strideFor(m_width)),
      m_pixels(static_cast<size_t>(m_stride) * m_height, 0) {}

Frame24 Frame24::copyOf(const BitmapView& source) {
  return copyOf(source.bits, source.width, source.height, source.stride, source.bytesPerPixel);
}

Frame24 Frame24::copyOf(const uint8_t* bits, int width, int height, int stride, int bytesPerPixel) {
  Frame24 frame;
  frame.assign(bits, width, height, stride, bytesPerPixel);
  return frame;
}

void Frame24::assign(const BitmapView& source) {
  assign(source.bits, source.width, source.height, source.stride, source.bytesPerPixel);
}

void Frame24::assign(const uint8_t* bits, int width, int height, int stride, int bytesPerPixel) {
  if (!usableSource(bits, width, height, stride, bytesPerPixel)) {
    *this = Frame24();
    return;
  }
  m_width = width;
  m_height = height;
  m_stride = strideFor(width);
  // The bytes need no clearing, since the loop writes every row and its padding. `bits` must not
  // point into this picture, as resizing can move the buffer.
  m_pixels.resize(static_cast<size_t>(m_stride) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = bits + static_cast<size_t>(y) * stride;
    uint8_t* out = row(y);
    if (bytesPerPixel == 3) {
      std::memcpy(out, in, static_cast<size_t>(width) * 3);
    } else {
      for (int x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
    }
    std::memset(row(y) + width * 3, 0, static_cast<size_t>(m_stride - width * 3));
  }
}

void Frame24::resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    *this = Frame24();
    return;
  }
  m_width = width;
  m_height = height;
  m_stride = strideFor(width);
  // Unlike resize on the vector, this also overwrites the bytes already there, which makes the
  // picture black.
  m_pixels.assign(static_cast<size_t>(m_stride) * height, 0);
}

void Frame24::scaleBilinearInto(Frame24& target) const { scaleBilinearRowsInto(target, 0, target.m_height); }

void Frame24::scaleBilinearRowsInto(Frame24& target, int y0, int y1) const {
  if (isEmpty() || target.isEmpty()) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, target.m_height);
  if (y0 >= y1) return;
  // Positions come from the full sizes, not from the band, so separately scaled bands join without
  // a seam.
  const std::vector<Tap> columns = bilinearTaps(m_width, target.m_width);
  const std::vector<Tap> rows = bilinearTaps(m_height, target.m_height);
  for (int y = y0; y < y1; ++y) {
    const Tap& ty = rows[static_cast<size_t>(y)];
    const uint8_t* top = row(ty.low);
    const uint8_t* bottom = row(ty.high);
    const int wy = ty.weight;
    uint8_t* out = target.row(y);
    for (int x = 0; x < target.m_width; ++x) {
      const Tap& tx = columns[static_cast<size_t>(x)];
      const uint8_t* a = top + 3 * tx.low;
      const uint8_t* b = top + 3 * tx.high;
      const uint8_t* c = bottom + 3 * tx.low;
      const uint8_t* d = bottom + 3 * tx.high;
      const int wx = tx.weight;
      for (int ch = 0; ch < 3; ++ch) {
        // Each row blend is at most 255 * 256, and the second blend at most 255 * 65536, so int
        // suffices and the rounded result needs no clamp. Values 10 and 20 at wx 64 give 3200, or
        // 12.5, which rounds to 13 when wy is 0.
        const int upper = a[ch] * (256 - wx) + b[ch] * wx;
        const int lower = c[ch] * (256 - wx) + d[ch] * wx;
        out[3 * x + ch] = static_cast<uint8_t>((upper * (256 - wy) + lower * wy + 32768) >> 16);
      }
    }
  }
}

void Frame24::drawOnto(const BitmapView& target) const {
  if (isEmpty() || target.bits == nullptr || (target.bytesPerPixel != 3 && target.bytesPerPixel != 4))
    return;
  const int width = std::min(m_width, target.width);
  const int height = std::min(m_height, target.height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = row(y);
    uint8_t* out = target.bits + static_cast<size_t>(y) * target.stride;
    if (target.bytesPerPixel == 3) {
      // A negative target width would become a huge size_t here, hence the max with 0.
      std::memcpy(out, in, static_cast<size_t>(std::max(width, 0)) * 3);
    } else {
      for (int x = 0; x < width; ++x, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
    }
  }
}

// Padding is left out of the comparison, and two empty pictures are equal.
bool operator==(const Frame24& a, const Frame24& b) {
  if (a.m_width != b.m_width || a.m_height != b.m_height) return false;
  for (int y = 0; y < a.m_height; ++y)
    if (std::memcmp(a.row(y), b.row(y), static_cast<size_t>(a.m_width) * 3) != 0) return false;
  return true;
}

}  // namespace ferrowind
