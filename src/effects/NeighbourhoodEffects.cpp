/*
 * Blurs, sharpens, pixelates and embosses a picture inside its own buffer, without a second copy.
 * The whole-picture passes run their row pieces from top to bottom, so a pass reads rows above
 * that already hold new values and rows below that still hold old ones; another row order gives
 * another picture. Rows are split into clamped edge pixels and a plain middle, where fixed byte
 * offsets replace the clamping. Where a pass or a neighbouring band would overwrite a value that
 * is still needed, the caller hands over a saved copy.
 */
#include "effects/NeighbourhoodEffects.h"

#include <algorithm>
#include <cstring>

namespace ferrowind {

namespace {

// One pixel of SplitBlur, with its columns clamped to the row.
inline void splitBlurPixel(uint8_t* out, const uint8_t* a, const uint8_t* b, int width, int s, int x) {
  // Columns become byte offsets here, three bytes to a pixel. With width 10, s 4 and x 8, the
  // right column is min(12, 9) = 9, offset 27, and the left is 4, offset 12.
  const int xa = 3 * std::min(x + s, width - 1);
  const int xb = 3 * std::max(x - s, 0);
  // Four bytes sum to at most 1020, and 1020 >> 2 is 255, so no clamp is needed; the fraction is
  // dropped.
  for (int c = 0; c < 3; ++c)
    out[3 * x + c] = static_cast<uint8_t>((a[xa + c] + b[xa + c] + a[xb + c] + b[xb + c]) >> 2);
}

// A row of SplitBlur whose source rows are both other rows than the one
// written: no read sees a value of this row, so the middle runs wide.
void splitBlurRowApart(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                       int width, int s) {
  const int firstInner = std::min(s, width);
  // The lower bound keeps the three loops from overlapping on narrow rows. With width 5 and s 3,
  // both limits are 3: pixels 0 to 2 and 3 to 4 are clamped and the middle is empty.
  const int endInner = std::max(width - s, firstInner);
  for (int x = 0; x < firstInner; ++x) splitBlurPixel(out, a, b, width, s, x);
  const int shift = 3 * s;
  for (int i = 3 * firstInner; i < 3 * endInner; ++i)
    out[i] = static_cast<uint8_t>((a[i + shift] + b[i + shift] + a[i - shift] + b[i - shift]) >> 2);
  for (int x = endInner; x < width; ++x) splitBlurPixel(out, a, b, width, s, x);
}

// The general row: some source row is the row being written.
void splitBlurRowInPlace(uint8_t* p, const uint8_t* a, const uint8_t* b, int width, int s) {
  // Pixels must run left to right, because those further right read values this loop has just
  // written.
  for (int x = 0; x < width; ++x) splitBlurPixel(p, a, b, width, s, x);
}

// The weights leave flat areas alone: a centre of 100 with neighbours summing to 800 gives (25600
// - 12800) / 128 = 100. A centre of 110 among the same neighbours gives 120, so the difference
// from them doubles.
inline uint8_t sharpenValue(int centre, int sum) {
  return static_cast<uint8_t>(std::clamp((256 * centre - 16 * sum) / 128, 0, 255));
}

}  // namespace

void mosaicBlockRows(Frame24& picture, int xs, int ys, int rowBegin, int rowEnd, const uint8_t* rowAtEnd) {
  const int w = picture.width();
  const int h = picture.height();
  // Half a block, rounded up, is the distance from the block's corner to its sample: 4 gives 2 and
  // 5 gives 3.
  const int hx = xs / 2 + xs % 2;
  const int hy = ys / 2 + ys % 2;
  for (int y0 = rowBegin; y0 < rowEnd; y0 += ys) {
    const int sampleRow = y0 + hy < h ? y0 + hy : h - 1;
    const int blockHeight = y0 + ys - 1 < h ? ys : h - 1 - y0;
    // When the range holds whole blocks, the sample reaches rowEnd only for ys = 1, where it lies
    // one row below the block. That row may belong to another band which has already changed it,
    // hence the saved copy.
    const uint8_t* sampleLine = sampleRow >= rowEnd && rowAtEnd ? rowAtEnd : picture.row(sampleRow);
    for (int x0 = 0; x0 < w; x0 += xs) {
      const int sampleColumn = x0 + hx < w ? x0 + hx : w - 1;
      const int blockWidth = x0 + xs - 1 < w ? xs : w - 1 - x0;
      const uint8_t* sample = sampleLine + 3 * sampleColumn;
      const uint8_t b = sample[0], g = sample[1], r = sample[2];
      for (int y = y0; y < y0 + blockHeight; ++y) {
        uint8_t* p = picture.pixel(x0, y);
        for (int x = 0; x < blockWidth; ++x, p += 3) p[0] = b, p[1] = g, p[2] = r;
      }
    }
  }
}

void applyMosaic(Frame24& picture, int xs, int ys) {
  // A step below 1 would keep the block loops from advancing.
  if (xs < 1 || ys < 1 || picture.isEmpty()) return;
  mosaicBlockRows(picture, xs, ys, 0, picture.height(), nullptr);
}

void splitBlurRow(Frame24& picture, int s, int y) {
  const int w = picture.width();
  const int h = picture.height();
  const int ya = std::min(y + s, h - 1);
  const int yb = std::max(y - s, 0);
  // A clamped source row equals y only on the first row, the last row or with s = 0. Those rows
  // must take the in-place path, since the other one promises the compiler through __restrict that
  // its output overlaps no source.
  if (ya != y && yb != y)
    splitBlurRowApart(picture.row(y), picture.row(ya), picture.row(yb), w, s);
  else
    splitBlurRowInPlace(picture.row(y), picture.row(ya), picture.row(yb), w, s);
}

void splitBlurSegment(Frame24& picture, int s, int y, int x0, int x1) {
  const int w = picture.width();
  uint8_t* out = picture.row(y);
  const uint8_t* a = picture.row(y + s);
  const uint8_t* b = picture.row(y - s);
  // Both limits are held inside the segment. With w 60, s 20 and the segment 10 to 50, pixels 10
  // to 19 and 40 to 49 are clamped and 20 to 39 run plain.
  const int firstInner = std::clamp(s, x0, x1);
  const int endInner = std::clamp(w - s, firstInner, x1);
  for (int x = x0; x < firstInner; ++x) splitBlurPixel(out, a, b, w, s, x);
  const int shift = 3 * s;
  for (int i = 3 * firstInner; i < 3 * endInner; ++i)
    out[i] = static_cast<uint8_t>((a[i + shift] + b[i + shift] + a[i - shift] + b[i - shift]) >> 2);
  for (int x = endInner; x < x1; ++x) splitBlurPixel(out, a, b, w, s, x);
}

void applySplitBlur(Frame24& picture, int s) {
  // A distance of 0 is let through and changes nothing, as each pixel is averaged with itself.
  if (picture.isEmpty() || s < 0) return;
  for (int y = 0; y < picture.height(); ++y) splitBlurRow(picture, s, y);
}

void applyBlur(Frame24& picture, int v) {
  // Each pass works on the result of the wider one before it, and a v below 1 runs no pass.
  for (int s = v; s >= 1; --s) applySplitBlur(picture, s);
}

namespace {

// Sharpen's pixels x0 ... x1 - 1 of row y with the rows u (above), c (this
// one) and d (below).
void sharpenPixels(uint8_t* c, const uint8_t* u, const uint8_t* d, int w, int s, int x0, int x1) {
  // The left neighbour in this row is already sharpened and the right one is not, so callers must
  // go through x in ascending order.
  const auto sharpenPixel = [&](int x) {
    const int l = 3 * std::max(x - s, 0);
    const int r = 3 * std::min(x + s, w - 1);
    const int m = 3 * x;
    for (int ch = 0; ch < 3; ++ch) {
      const int sum = u[l + ch] + c[l + ch] + d[l + ch] + u[m + ch] + d[m + ch] + u[r + ch] + c[r + ch] + d[r + ch];
      c[m + ch] = sharpenValue(c[m + ch], sum);
    }
  };
  const int firstInner = std::clamp(s, x0, x1);
  const int endInner = std::clamp(w - s, firstInner, x1);
  for (int x = x0; x < firstInner; ++x) sharpenPixel(x);
  if (u != c && d != c) {
    // Only the left neighbour in this row has been written already; every
    // other read comes from rows this pass does not change now.
    const int shift = 3 * s;
    for (int i = 3 * firstInner; i < 3 * endInner; ++i) {
      const int sum = u[i - shift] + d[i - shift] + u[i] + d[i] + u[i + shift] + c[i + shift] + d[i + shift] +
                      c[i - shift];
      c[i] = sharpenValue(c[i], sum);
    }
  } else {
    for (int x = firstInner; x < endInner; ++x) sharpenPixel(x);
  }
  for (int x = endInner; x < x1; ++x) sharpenPixel(x);
}

}  // namespace

// Rows beyond the top or bottom are replaced by the edge row, which can be row y itself;
// sharpenPixels handles that case.
void sharpenRow(Frame24& picture, int s, int y) {
  const int h = picture.height();
  sharpenPixels(picture.row(y), picture.row(std::max(y - s, 0)), picture.row(std::min(y + s, h - 1)),
                picture.width(), s, 0, picture.width());
}

void sharpenSegment(Frame24& picture, int s, int y, int x0, int x1) {
  sharpenPixels(picture.row(y), picture.row(y - s), picture.row(y + s), picture.width(), s, x0, x1);
}

void applySharpen(Frame24& picture, int s) {
  if (picture.isEmpty() || s < 0) return;
  for (int y = 0; y < picture.height(); ++y) sharpenRow(picture, s, y);
}

void embossRows(Frame24& picture, int y0, int y1, const uint8_t* rowAtEnd, const uint8_t* kept) {
  const int w = picture.width();
  const int h = picture.height();
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = picture.row(y);
    if (y < h - 2) {
      // Going downwards, row y + 1 is still unchanged when row y reads it. Only at the end of a
      // band can another band have got there first, so the saved row is used.
      const uint8_t* q = y + 1 >= y1 && rowAtEnd ? rowAtEnd : picture.row(y + 1);
      const int inner = 3 * (w - 1);
      // Equal pixels give mid-grey: (100 + 255 - 100) >> 1 = 127. The last column has no right
      // neighbour and reads straight down.
      for (int i = 0; i < inner; ++i) p[i] = static_cast<uint8_t>((p[i] + 255 - q[i + 3]) >> 1);
      for (int i = inner; i < 3 * w; ++i) p[i] = static_cast<uint8_t>((p[i] + 255 - q[i]) >> 1);
    } else {
      for (int i = 0; i < 3 * w; i += 3)
        for (int ch = 0; ch < 3; ++ch) p[i + ch] = static_cast<uint8_t>((p[i + ch] + 255 - kept[ch]) >> 1);
    }
  }
}

void applyEmboss(Frame24& picture) {
  if (picture.isEmpty()) return;
  uint8_t kept[3];
  // This pixel lies in the last row, which the pass overwrites, so it has to be copied out first.
  std::memcpy(kept, picture.pixel(embossPartnerColumn(picture.width()), picture.height() - 1), 3);
  embossRows(picture, 0, picture.height(), nullptr, kept);
}

}  // namespace ferrowind
