/*
 * Grows a byte array by up to 64 KiB per read until the limit, the end or an error.
 */
#include "common/BoundedRead.h"

#include <algorithm>

namespace ferrowind {

QByteArray readAtMost(QIODevice& device, qint64 maxBytes) {
  constexpr qint64 kChunk = 64 * 1024;
  QByteArray bytes;
  while (bytes.size() < maxBytes) {
    const qint64 want = std::min(kChunk, maxBytes - bytes.size());
    const qsizetype before = bytes.size();
    bytes.resize(before + qsizetype(want));
    const qint64 got = device.read(bytes.data() + before, want);
    // Drops the unfilled tail; an error's -1 counts as zero, keeping earlier bytes.
    bytes.resize(before + qsizetype(std::max<qint64>(got, 0)));
    if (got <= 0) break;
  }
  return bytes;
}

}  // namespace ferrowind
