#include "effects/BandedEffects.h"

#include "effects/NeighbourhoodEffects.h"
#include "effects/PixelEffects.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ferrowind {

namespace {

constexpr int kMinimumBandRows = 16;
// Rows a skewed column does before it tells the next one.
constexpr int kSweepBlockRows = 8;
// The narrowest skewed column worth a piece of its own.
constexpr int kSweepMinimumWidth = 32;

bool worthCutting(const Frame24& picture, const BandPool& pool) {
  return pool.threadCount() > 1 && picture.height() >= 2 * kMinimumBandRows && picture.width() >= 8;
}

void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// Runs segment(y, x0, x1) over the rows [yBegin, yEnd), every pixel once,
// for a pass in which a pixel reads the already written pixels up to s
// columns to the left or right in rows above, or to its left in its own
// row, and the not yet written pixels to its right in its own row or in rows
// below. Cut along u = x + y, every such read of a written pixel has a u no
// greater than the reader's and every read of an unwritten one a u no
// smaller. So the picture is cut into columns of u and those into blocks of
// rows, and block b of column j is done after block b - 1 of column j and
// block b of column j - 1: what a block reads as written is done, and what
// it reads as unwritten is still untouched.
//
// Any thread may take the next block of any column once it is due, so a
// thread the system leaves waiting holds up nothing but the block it is in.
void sweepSkewedColumns(BandPool& pool, int width, int yBegin, int yEnd,
                        const std::function<void(int y, int x0, int x1)>& segment) {
  if (yEnd <= yBegin) return;
  const int uBegin = yBegin;
  const int uEnd = width - 1 + yEnd;  // one past the largest u
  const int columns = std::clamp((uEnd - uBegin) / kSweepMinimumWidth, 1, 4 * pool.threadCount());
  const int blocks = (yEnd - yBegin + kSweepBlockRows - 1) / kSweepBlockRows;
  // Per column, on a cache line of its own: blocks taken and blocks done. A
  // block is taken only when the one before it in its column is done.
  struct alignas(64) Column {
    std::atomic<int> taken{0};
    std::atomic<int> done{0};
  };
  std::unique_ptr<Column[]> state(new Column[size_t(columns)]);
  std::atomic<int> columnsLeft{columns};

  const auto runBlock = [&](int j, int b) {
    const int u0 = uBegin + int(int64_t(uEnd - uBegin) * j / columns);
    const int u1 = uBegin + int(int64_t(uEnd - uBegin) * (j + 1) / columns);
    const int y0 = yBegin + b * kSweepBlockRows;
    const int y1 = std::min(yEnd, y0 + kSweepBlockRows);
    for (int y = y0; y < y1; ++y) {
      const int x0 = std::max(0, u0 - y);
      const int x1 = std::min(width, u1 - y);
      if (x0 < x1) segment(y, x0, x1);
    }
    state[size_t(j)].done.store(b + 1, std::memory_order_release);
    if (b + 1 == blocks) columnsLeft.fetch_sub(1, std::memory_order_acq_rel);
  };
  // Takes the next block of column j when it is due and nobody has it.
  const auto take = [&](int j) {
    Column& column = state[size_t(j)];
    const int b = column.done.load(std::memory_order_acquire);
    if (b >= blocks || column.taken.load(std::memory_order_relaxed) != b) return -1;
    if (j > 0 && state[size_t(j - 1)].done.load(std::memory_order_acquire) < b + 1) return -1;
    int expected = b;
    return column.taken.compare_exchange_strong(expected, b + 1, std::memory_order_acq_rel) ? b : -1;
  };

  const int participants = std::min(pool.threadCount(), columns);
  pool.run(participants, [&](int first) {
    // Each thread keeps to one column while it can, as the columns follow one
    // another; when its column is done, or its turn is long in coming (the
    // thread ahead may be kept waiting), it takes the leftmost block due.
    int j = first;
    int misses = 0;
    while (columnsLeft.load(std::memory_order_acquire) > 0) {
      int b = take(j);
      if (b < 0 && (state[size_t(j)].done.load(std::memory_order_relaxed) >= blocks || ++misses > 2000)) {
        misses = 0;
        for (int k = 0; k < columns && b < 0; ++k) {
          b = take(k);
          if (b >= 0) j = k;
        }
      }
      if (b >= 0) {
        runBlock(j, b);
        misses = 0;
      } else if (misses % 64 != 63) {
        cpuRelax();
      } else {
        std::this_thread::yield();
      }
    }
  });
}

// Row y of every band's end, as it is now: the rows a band reads below
// itself before the band below changes them.
std::vector<uint8_t> rowsAtBandEnds(const Frame24& picture, int bands, int multiple,
                                    std::vector<const uint8_t*>& rowAtEnd) {
  const size_t rowBytes = size_t(picture.width()) * 3;
  std::vector<uint8_t> copies(rowBytes * size_t(bands));
  rowAtEnd.assign(size_t(bands), nullptr);
  for (int i = 0; i < bands; ++i) {
    const int end = rowBand(i, bands, picture.height(), multiple).end;
    if (end >= picture.height()) continue;
    std::memcpy(copies.data() + rowBytes * size_t(i), picture.row(end), rowBytes);
    rowAtEnd[size_t(i)] = copies.data() + rowBytes * size_t(i);
  }
  return copies;
}

}  // namespace

void forEachRowBand(BandPool& pool, int height, const std::function<void(int y0, int y1)>& rows, int width) {
  // A band worth waking a thread for: some 128 K pixels of a cheap step.
  const int minimumRows = std::max(kMinimumBandRows, width > 0 ? (128 * 1024) / width : 0);
  const int bands = pool.bandCount(height, minimumRows);
  pool.run(bands, [&](int i) {
    const RowBand band = rowBand(i, bands, height);
    if (band.begin < band.end) rows(band.begin, band.end);
  });
}

void applyFlipVertical(Frame24& picture, BandPool& pool) {
  if (!worthCutting(picture, pool)) return applyFlipVertical(picture);
  const int pairs = picture.height() / 2;
  forEachRowBand(pool, pairs, [&](int i0, int i1) { flipVerticalPairs(picture, i0, i1); }, 2 * picture.width());
}

void applyMosaic(Frame24& picture, int xs, int ys, BandPool& pool) {
  if (xs < 1 || ys < 1 || picture.isEmpty()) return;
  if (!worthCutting(picture, pool)) return applyMosaic(picture, xs, ys);
  const int bands = std::min(pool.bandCount(picture.height(), kMinimumBandRows),
                             (picture.height() + ys - 1) / ys);
  std::vector<const uint8_t*> rowAtEnd;
  const std::vector<uint8_t> copies = rowsAtBandEnds(picture, bands, ys, rowAtEnd);
  pool.run(bands, [&](int i) {
    const RowBand band = rowBand(i, bands, picture.height(), ys);
    if (band.begin < band.end) mosaicBlockRows(picture, xs, ys, band.begin, band.end, rowAtEnd[size_t(i)]);
  });
}

void applySplitBlur(Frame24& picture, int s, BandPool& pool) {
  if (picture.isEmpty() || s < 0) return;
  const int h = picture.height();
  // The first s rows read row 0 as the pass leaves it, the last s rows the
  // last row as it was: those few rows go in order, the rest in columns.
  if (!worthCutting(picture, pool) || s == 0 || h - s <= s + kMinimumBandRows) return applySplitBlur(picture, s);
  for (int y = 0; y < s; ++y) splitBlurRow(picture, s, y);
  sweepSkewedColumns(pool, picture.width(), s, h - s,
                     [&](int y, int x0, int x1) { splitBlurSegment(picture, s, y, x0, x1); });
  for (int y = h - s; y < h; ++y) splitBlurRow(picture, s, y);
}

void applyBlur(Frame24& picture, int v, BandPool& pool) {
  for (int s = v; s >= 1; --s) applySplitBlur(picture, s, pool);
}

void applySharpen(Frame24& picture, int s, BandPool& pool) {
  if (picture.isEmpty() || s < 0) return;
  const int h = picture.height();
  if (!worthCutting(picture, pool) || s == 0 || h - s <= s + kMinimumBandRows) return applySharpen(picture, s);
  for (int y = 0; y < s; ++y) sharpenRow(picture, s, y);
  sweepSkewedColumns(pool, picture.width(), s, h - s,
                     [&](int y, int x0, int x1) { sharpenSegment(picture, s, y, x0, x1); });
  for (int y = h - s; y < h; ++y) sharpenRow(picture, s, y);
}

void applyEmboss(Frame24& picture, BandPool& pool) {
  if (picture.isEmpty()) return;
  if (!worthCutting(picture, pool)) return applyEmboss(picture);
  uint8_t kept[3];
  std::memcpy(kept, picture.pixel(embossPartnerColumn(picture.width()), picture.height() - 1), 3);
  const int bands = pool.bandCount(picture.height(), kMinimumBandRows);
  std::vector<const uint8_t*> rowAtEnd;
  const std::vector<uint8_t> copies = rowsAtBandEnds(picture, bands, 1, rowAtEnd);
  pool.run(bands, [&](int i) {
    const RowBand band = rowBand(i, bands, picture.height());
    if (band.begin < band.end) embossRows(picture, band.begin, band.end, rowAtEnd[size_t(i)], kept);
  });
}

void applyNoise(Frame24& picture, int a, EffectRandom& random, BandPool& pool) {
  if (a < 1 || picture.isEmpty()) return;
  if (!worthCutting(picture, pool)) return applyNoise(picture, a, random);
  const int w = picture.width();
  forEachRowBand(pool, picture.height(), [&](int y0, int y1) {
    EffectRandom band = random;
    band.advance(uint64_t(y0) * uint64_t(w));
    applyNoiseRows(picture, a, band, y0, y1);
  }, w);
  random.advance(uint64_t(w) * uint64_t(picture.height()));
}

}  // namespace ferrowind
