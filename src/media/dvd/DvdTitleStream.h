#pragma once

#include "common/FileIdentity.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ferrowind {

struct DvdInput;

// One cell of a title's program chain: blocks of 2048 bytes in the title
// set's VOB files, last block included.
struct DvdCell {
  uint32_t firstBlock = 0;
  uint32_t lastBlock = 0;
  bool operator==(const DvdCell&) const = default;
};

// Where a title's chapter range lies on the disc.
struct DvdTitleLayout {
  int titleSet = 0;
  int chapterCount = 0;
  std::vector<DvdCell> cells;  // in playback order, one angle
};

inline constexpr int kDvdBlockBytes = 2048;

// A DVD source path as libdvdread takes it: a DVD folder given as its
// VIDEO_TS folder or with a trailing "/" named as the folder that holds
// VIDEO_TS; drive devices and ISO images pass unchanged.
QString dvdReaderPath(const QString& source);

// What tells one state of a DVD source from another, for trusting a probe of
// its titles made moments before: an ISO image's own identity, a folder's
// VIDEO_TS.IFO; none for a drive device or a source that is not there.
std::optional<FileIdentity> dvdSourceIdentity(const QString& source);

// The bytes of one title's chapter range as one MPEG program stream: the
// cells in playback order, one after another. A block that cannot be read is
// left out rather than ending the title, so a scratched disc gives a shorter
// stream. Positions count the blocks of the cells, read or not: after a
// skipped block the position runs ahead of the bytes delivered.
//
// A plain read/seek/size interface, so that any reader (a demuxer's I/O
// context, a worker's pipe, a player's stream callback) can serve the title.
// Not thread-safe; one instance per reader.
class DvdTitleStream {
 public:
  ~DvdTitleStream();
  DvdTitleStream(const DvdTitleStream&) = delete;
  DvdTitleStream& operator=(const DvdTitleStream&) = delete;

  // Opens the title of an input; null with a reason when the source, the
  // title or its chapters do not exist, or the first block of the start
  // chapter cannot be read.
  static std::unique_ptr<DvdTitleStream> open(const DvdInput& input, QString* reason);

  // Up to `size` bytes from the position on; 0 at the end.
  int64_t read(uint8_t* data, int64_t size);
  // Moves to a byte position within [0, size()]; false (position unchanged)
  // outside.
  bool seek(int64_t positionBytes);
  int64_t position() const { return m_positionBytes; }
  int64_t size() const { return int64_t(m_totalBlocks) * kDvdBlockBytes; }
  // Blocks left out so far because they could not be read.
  int64_t skippedBlocks() const { return m_skippedBlocks; }
  const DvdTitleLayout& layout() const { return m_layout; }

 private:
  struct Handles;
  DvdTitleStream() = default;

  // Reads blocks from the logical block on into the cache; false when that
  // block cannot be read.
  bool cacheBlocksFrom(uint64_t block);

  std::unique_ptr<Handles> m_handles;
  DvdTitleLayout m_layout;
  std::vector<uint64_t> m_cellStarts;  // the first logical block of each cell
  uint64_t m_totalBlocks = 0;
  int64_t m_positionBytes = 0;
  int64_t m_skippedBlocks = 0;
  std::vector<uint8_t> m_cache;
  uint64_t m_cacheFirstBlock = 0;  // logical block of m_cache[0]
  uint64_t m_cacheBlockCount = 0;
};

}  // namespace ferrowind
