#include "effects/BandedEffects.h"

#include "effects/NeighbourhoodEffects.h"
#include "effects/PixelEffects.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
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

// How far each skewed column has come, in blocks of rows. A column waits for
// the one to its left spinning a little, then asleep; the wake-up goes
// through a mutex, so that none is lost between a waiter's last look and
// its sleep.
class SweepProgress {
 public:
  explicit SweepProgress(int columns) : m_done(new std::atomic<int>[size_t(columns)]) {
    for (int j = 0; j < columns; ++j) m_done[size_t(j)].store(0, std::memory_order_relaxed);
  }
  void publish(int column, int blocks) {
    m_done[size_t(column)].store(blocks, std::memory_order_seq_cst);
    if (m_sleepers.load(std::memory_order_seq_cst) > 0) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_changed.notify_all();
    }
  }
  void waitFor(int column, int blocks) {
    const std::atomic<int>& done = m_done[size_t(column)];
    for (int spins = 0; spins < 200; ++spins) {
      if (done.load(std::memory_order_acquire) >= blocks) return;
      cpuRelax();
    }
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [&] { return done.load(std::memory_order_seq_cst) >= blocks; });
    }
    m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
  }

 private:
  std::unique_ptr<std::atomic<int>[]> m_done;
  std::atomic<int> m_sleepers{0};
  std::mutex m_mutex;
  std::condition_variable m_changed;
};

// Runs segment(y, x0, x1) over the rows [yBegin, yEnd), every pixel once,
// for a pass in which a pixel reads the already written pixels up to s
// columns to the left or right in rows above, or to its left in its own
// row, and the not yet written pixels to its right in its own row or in rows
// below. Cut along u = x + y, every such read of a written pixel has a u no
// greater than the reader's and every read of an unwritten one a u no
// smaller. So columns of u are swept in order, each a block of rows behind
// the column to its left: what a piece reads as written is done, and what it
// reads as unwritten is still untouched.
void sweepSkewedColumns(BandPool& pool, int width, int yBegin, int yEnd,
                        const std::function<void(int y, int x0, int x1)>& segment) {
  if (yEnd <= yBegin) return;
  const int uBegin = yBegin;
  const int uEnd = width - 1 + yEnd;  // one past the largest u
  const int columns = std::clamp((uEnd - uBegin) / kSweepMinimumWidth, 1, 4 * pool.threadCount());
  const int blocks = (yEnd - yBegin + kSweepBlockRows - 1) / kSweepBlockRows;
  SweepProgress progress(columns);
  pool.run(columns, [&](int j) {
    const int u0 = uBegin + int(int64_t(uEnd - uBegin) * j / columns);
    const int u1 = uBegin + int(int64_t(uEnd - uBegin) * (j + 1) / columns);
    for (int b = 0; b < blocks; ++b) {
      const int y0 = yBegin + b * kSweepBlockRows;
      const int y1 = std::min(yEnd, y0 + kSweepBlockRows);
      if (j > 0) progress.waitFor(j - 1, b + 1);
      for (int y = y0; y < y1; ++y) {
        const int x0 = std::max(0, u0 - y);
        const int x1 = std::min(width, u1 - y);
        if (x0 < x1) segment(y, x0, x1);
      }
      progress.publish(j, b + 1);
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
