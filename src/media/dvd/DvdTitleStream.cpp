/*
 * Turns a chapter range of a DVD title into one seekable run of bytes. Opening goes through
 * openReader, then layoutOn, which has a child process read the IFO tables and send back the
 * cells, and then the title set's VOB files; the cells are cut to the length of those files and
 * numbered as consecutive logical blocks. read() looks up its position in a cache of blocks, which
 * cacheBlocksFrom refills by mapping a logical block to a physical one. Opens and closes take
 * dvdReadLock(), block reads do not.
 */
#include "media/dvd/DvdTitleStream.h"

#include "media/dvd/DvdReadLock.h"

#include "dvdtitles/DvdInputText.h"

#include "common/PipeBytes.h"

#include <QFile>
#include <QFileInfo>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace ferrowind {
namespace {

constexpr uint32_t kChunkBlocks = 64;

// What the child that reads the IFO files reports.
enum class LayoutStatus : int32_t { Ok, NoDvd, NoTitle, NoChapter, TitleSetUnreadable };

// Crosses the pipe as raw bytes ahead of the cells, so it and DvdCell may hold plain values only:
// a pointer or a string would mean nothing in the other process.
struct LayoutHeader {
  LayoutStatus status = LayoutStatus::NoDvd;
  int32_t titleSet = 0;
  int32_t chapterCount = 0;
  uint32_t cellCount = 0;
};

// Takes no lock, unlike ReaderCloser: it runs within the span where layoutOn holds dvdReadLock(),
// a plain mutex that one thread cannot take twice.
struct IfoCloser {
  void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using IfoHandle = std::unique_ptr<ifo_handle_t, IfoCloser>;

void quietLogger(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuietLogger{&quietLogger};

bool validCellNumber(const pgc_t& pgc, int cell) { return cell >= 1 && cell <= pgc.nr_of_cells && pgc.cell_playback; }

// The cells of chapter `chapter` (from 1) of a title: from its program's
// first cell up to the cell before the next chapter of the same chain, or the
// chain's last cell. Of an angle block only the chosen angle's cell plays
// (the first when the block has fewer).
bool appendChapterCells(const ifo_handle_t& vts, const ttu_t& title, int chapter, int angle,
                        std::vector<DvdCell>& cells) {
  const pgcit_t* chains = vts.vts_pgcit;
  const ptt_info_t& ptt = title.ptt[chapter - 1];
  if (ptt.pgcn < 1 || ptt.pgcn > chains->nr_of_pgci_srp) return false;
  const pgc_t* pgc = chains->pgci_srp[ptt.pgcn - 1].pgc;
  if (!pgc || !pgc->program_map || ptt.pgn < 1 || ptt.pgn > pgc->nr_of_programs) return false;
  const int firstCell = pgc->program_map[ptt.pgn - 1];
  int lastCell = pgc->nr_of_cells;
  if (chapter < title.nr_of_ptts) {
    const ptt_info_t& next = title.ptt[chapter];
    if (next.pgcn == ptt.pgcn && next.pgn >= 1 && next.pgn <= pgc->nr_of_programs) {
      // With a program map of 1, 4, 6, a chapter at program 1 followed by one at program 2 has
      // cells 1 to 3. A next chapter in another chain leaves lastCell at the chain's end.
      lastCell = pgc->program_map[next.pgn - 1] - 1;
    }
  }
  // The loop below indexes cell_playback by c - 1, so both ends must lie within the chain.
  if (!validCellNumber(*pgc, firstCell) || lastCell < firstCell || lastCell > pgc->nr_of_cells) return false;
  std::vector<const cell_playback_t*> block;
  // Adds the chosen cell of the collected angle block and empties the block; with three cells,
  // angle 2 takes index 1 and angle 5 falls back to index 0.
  const auto playBlock = [&] {
    if (block.empty()) return;
    const cell_playback_t& cell = *block[angle >= 1 && size_t(angle) <= block.size() ? size_t(angle - 1) : 0];
    // A cell that ends before it starts is left out here and below, since open() computes
    // lastBlock - firstBlock + 1 unsigned and would get a huge length.
    if (cell.last_sector >= cell.first_sector) cells.push_back(DvdCell{cell.first_sector, cell.last_sector});
    block.clear();
  };
  for (int c = firstCell; c <= lastCell; ++c) {
    const cell_playback_t& cell = pgc->cell_playback[c - 1];
    if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK) {
      // Closes a block whose last cell was not marked, so that two blocks in a row do not merge
      // into one.
      if (cell.block_mode == BLOCK_MODE_FIRST_CELL) playBlock();
      block.push_back(&cell);
      if (cell.block_mode == BLOCK_MODE_LAST_CELL) playBlock();
      continue;
    }
    playBlock();
    if (cell.last_sector < cell.first_sector) continue;
    cells.push_back(DvdCell{cell.first_sector, cell.last_sector});
  }
  // The chapter may end inside a block; its collected cells still have to yield one.
  playBlock();
  return true;
}

// The manager's table (IFO 0) maps the disc-wide title number to a title set and a number within
// that set; the set's own tables then map chapters to cells. Numbers from the disc are
// range-checked before they index a table.
LayoutStatus readLayout(dvd_reader_t* dvd, int titleNumber, int fromChapter, int toChapter, int angle,
                        LayoutHeader& header, std::vector<DvdCell>& cells) {
  IfoHandle vmg(ifoOpen(dvd, 0));
  if (!vmg || !vmg->tt_srpt || !vmg->tt_srpt->title || !vmg->vmgi_mat) return LayoutStatus::NoDvd;
  if (titleNumber < 1 || titleNumber > vmg->tt_srpt->nr_of_srpts) return LayoutStatus::NoTitle;
  const title_info_t& info = vmg->tt_srpt->title[titleNumber - 1];
  if (info.title_set_nr < 1 || info.title_set_nr > vmg->vmgi_mat->vmg_nr_of_title_sets) {
    return LayoutStatus::TitleSetUnreadable;
  }
  IfoHandle vts(ifoOpen(dvd, info.title_set_nr));
  if (!vts || !vts->vts_ptt_srpt || !vts->vts_ptt_srpt->title || !vts->vts_pgcit || !vts->vts_pgcit->pgci_srp) {
    return LayoutStatus::TitleSetUnreadable;
  }
  if (info.vts_ttn < 1 || info.vts_ttn > vts->vts_ptt_srpt->nr_of_srpts) return LayoutStatus::TitleSetUnreadable;
  const ttu_t& title = vts->vts_ptt_srpt->title[info.vts_ttn - 1];
  if (title.nr_of_ptts < 1 || !title.ptt) return LayoutStatus::TitleSetUnreadable;
  // Filled before the chapter check, because the NoChapter message names the chapter count.
  header.titleSet = info.title_set_nr;
  header.chapterCount = title.nr_of_ptts;
  // A range that ends before it starts passes here and yields no cells, which open() then refuses.
  if (toChapter > title.nr_of_ptts || fromChapter < 1) return LayoutStatus::NoChapter;
  for (int chapter = fromChapter; chapter <= toChapter; ++chapter) {
    if (!appendChapterCells(*vts, title, chapter, angle, cells)) return LayoutStatus::TitleSetUnreadable;
  }
  return LayoutStatus::Ok;
}

using pipebytes::writeAll;

// readLayout in a child process (libdvdread frees memory twice on some damaged
// IFO files; such a disc must cost the title, not the program); the header and
// cells come back on a pipe.
bool readLayoutApart(dvd_reader_t* dvd, int title, int fromChapter, int toChapter, int angle, LayoutHeader& header,
                     std::vector<DvdCell>& cells) {
  // The child fills its own copy of memory, so nothing it stores reaches this process except the
  // bytes written to fd: the header first, then cellCount cells.
  const std::optional<std::string> bytes = pipebytes::runApart([&](int fd) {
    LayoutHeader found;
    std::vector<DvdCell> foundCells;
    found.status = readLayout(dvd, title, fromChapter, toChapter, angle, found, foundCells);
    found.cellCount = uint32_t(foundCells.size());
    return writeAll(fd, &found, sizeof found) && writeAll(fd, foundCells.data(), foundCells.size() * sizeof(DvdCell));
  });
  return bytes && pipebytes::readHeaderAndRecords(*bytes, header, cells,
                                                  [](const LayoutHeader& h) { return size_t(h.cellCount); });
}

bool refuse(QString* reason, const QString& text) {
  if (reason) *reason = text;
  return false;
}

// Locks by itself, so a ReaderHandle must not be destroyed by a thread that already holds
// dvdReadLock().
struct ReaderCloser {
  void operator()(dvd_reader_t* dvd) const {
    const std::lock_guard<std::mutex> hold(dvdReadLock());
    DVDClose(dvd);
  }
};
using ReaderHandle = std::unique_ptr<dvd_reader_t, ReaderCloser>;

ReaderHandle openReader(const QString& source, QString* reason) {
  const QByteArray path = QFile::encodeName(dvdReaderPath(source));
  if (!QFileInfo::exists(QFile::decodeName(path))) {
    refuse(reason, QStringLiteral("the DVD source %1 does not exist").arg(source));
    return nullptr;
  }
  ReaderHandle dvd;
  {
    const std::lock_guard<std::mutex> hold(dvdReadLock());
    dvd.reset(DVDOpen2(nullptr, &kQuietLogger, path.constData()));
  }
  if (!dvd) refuse(reason, QStringLiteral("no DVD found at %1").arg(source));
  return dvd;
}

// Leaves *layout untouched unless the child reports Ok. No answer from the child, as after a crash
// there, reads as damaged tables.
bool layoutOn(dvd_reader_t* dvd, const QString& source, int title, int fromChapter, int toChapter, int angle,
              DvdTitleLayout* layout, QString* reason) {
  LayoutHeader header;
  std::vector<DvdCell> cells;
  bool read = false;
  {
    // Held across the fork as well: the child must not start with another
    // thread's open half done.
    const std::lock_guard<std::mutex> hold(dvdReadLock());
    read = readLayoutApart(dvd, title, fromChapter, toChapter, angle, header, cells);
  }
  if (!read) {
    return refuse(reason, QStringLiteral("the title tables of %1 are damaged").arg(source));
  }
  switch (header.status) {
    case LayoutStatus::Ok: break;
    case LayoutStatus::NoDvd: return refuse(reason, QStringLiteral("no DVD found at %1").arg(source));
    case LayoutStatus::NoTitle:
      return refuse(reason, QStringLiteral("the DVD at %1 has no title %2").arg(source).arg(title));
    case LayoutStatus::NoChapter:
      return refuse(reason, QStringLiteral("title %1 has %2 chapters, not %3")
                                .arg(title).arg(header.chapterCount).arg(toChapter));
    case LayoutStatus::TitleSetUnreadable:
      return refuse(reason, QStringLiteral("the tables of title %1 cannot be read").arg(title));
  }
  layout->titleSet = header.titleSet;
  layout->chapterCount = header.chapterCount;
  layout->cells = std::move(cells);
  return true;
}

}  // namespace

struct DvdTitleStream::Handles {
  ReaderHandle dvd;
  dvd_file_t* vobs = nullptr;
  // The body closes the title file and releases the lock at its end; only afterwards is the member
  // dvd destroyed, whose closer takes the same lock again.
  ~Handles() {
    if (!vobs) return;
    const std::lock_guard<std::mutex> hold(dvdReadLock());
    DVDCloseFile(vobs);
  }
};

// "/films/a/VIDEO_TS/" loses its slash and becomes "/films/a"; a lone "/" is kept.
QString dvdReaderPath(const QString& source) {
  QString path = source;
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  const QFileInfo info(path);
  if (info.isDir() && info.fileName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0) {
    return info.absolutePath();
  }
  return path;
}

std::optional<FileIdentity> dvdSourceIdentity(const QString& source) {
  const QString path = dvdReaderPath(source);
  if (!QFileInfo(path).isDir()) return fileIdentityOf(path);
  for (const char* name : {"/VIDEO_TS/VIDEO_TS.IFO", "/VIDEO_TS/video_ts.ifo"}) {
    if (std::optional<FileIdentity> identity = fileIdentityOf(path + QLatin1String(name))) return identity;
  }
  return std::nullopt;
}

DvdTitleStream::~DvdTitleStream() = default;

std::unique_ptr<DvdTitleStream> DvdTitleStream::open(const DvdInput& input, QString* reason) {
  auto handles = std::make_unique<Handles>();
  handles->dvd = openReader(input.source, reason);
  if (!handles->dvd) return nullptr;
  DvdTitleLayout layout;
  if (!layoutOn(handles->dvd.get(), input.source, input.title, input.fromChapter, input.toChapter, input.angle,
                &layout, reason)) {
    return nullptr;
  }
  {
    const std::lock_guard<std::mutex> hold(dvdReadLock());
    handles->vobs = DVDOpenFile(handles->dvd.get(), layout.titleSet, DVD_READ_TITLE_VOBS);
  }
  if (!handles->vobs) {
    refuse(reason, QStringLiteral("the video files of title %1 cannot be opened").arg(input.title));
    return nullptr;
  }
  // Blocks past the end of the video files (a truncated VOB) cannot be read.
  const ssize_t fileBlocks = DVDFileSize(handles->vobs);
  std::unique_ptr<DvdTitleStream> stream(new DvdTitleStream);
  const auto cannotRead = [&] {
    refuse(reason, QStringLiteral("chapter %1 of title %2 cannot be read").arg(input.fromChapter).arg(input.title));
    return nullptr;
  };
  // The start chapter must begin where it says; later damage is skipped.
  if (layout.cells.empty() || (fileBlocks >= 0 && layout.cells.front().firstBlock >= uint64_t(fileBlocks))) {
    return cannotRead();
  }
  // With 1000 blocks in the files, a cell 900..1099 is kept as 900..999 and adds 100 skipped
  // blocks, and a cell 1200..1299 is dropped and adds 100 more. With a negative fileBlocks nothing
  // is cut.
  for (const DvdCell& cell : layout.cells) {
    if (fileBlocks >= 0 && cell.firstBlock >= uint64_t(fileBlocks)) {
      stream->m_skippedBlocks += int64_t(cell.lastBlock) - cell.firstBlock + 1;
      continue;
    }
    DvdCell kept = cell;
    if (fileBlocks >= 0 && kept.lastBlock >= uint64_t(fileBlocks)) {
      stream->m_skippedBlocks += int64_t(kept.lastBlock) - (fileBlocks - 1);
      kept.lastBlock = uint32_t(fileBlocks - 1);
    }
    stream->m_layout.cells.push_back(kept);
    // Cells 100..149 and 300..309 start at logical blocks 0 and 50 and make 60 blocks in total.
    stream->m_cellStarts.push_back(stream->m_totalBlocks);
    stream->m_totalBlocks += uint64_t(kept.lastBlock) - kept.firstBlock + 1;
  }
  stream->m_layout.titleSet = layout.titleSet;
  stream->m_layout.chapterCount = layout.chapterCount;
  stream->m_handles = std::move(handles);
  stream->m_cache.resize(size_t(kChunkBlocks) * kDvdBlockBytes);
  // The handles and the buffer must be in place by now, as cacheBlocksFrom uses both. This call
  // tests the first block and leaves it cached for the first read().
  if (stream->m_totalBlocks == 0 || !stream->cacheBlocksFrom(0)) return cannotRead();
  return stream;
}

// Needs block < m_totalBlocks. With cells 100..149 and 300..309, block 55 falls in the second cell
// at offset 5, so it is physical block 305, and 5 blocks remain to be read.
bool DvdTitleStream::cacheBlocksFrom(uint64_t block) {
  // Emptied first, so that after a failed read the buffer's contents do not pass for cached
  // blocks.
  m_cacheBlockCount = 0;
  const auto next = std::upper_bound(m_cellStarts.begin(), m_cellStarts.end(), block);
  const size_t cellIndex = size_t(next - m_cellStarts.begin()) - 1;
  const DvdCell& cell = m_layout.cells[cellIndex];
  const uint64_t inCell = block - m_cellStarts[cellIndex];
  const uint32_t physical = uint32_t(cell.firstBlock + inCell);
  // A refill stops at the cell's end, because the next cell can lie elsewhere in the files.
  const uint32_t count = uint32_t(std::min<uint64_t>(kChunkBlocks, uint64_t(cell.lastBlock) - physical + 1));
  ssize_t got = DVDReadBlocks(m_handles->vobs, int(physical), count, m_cache.data());
  // A damaged stretch fails the whole read; the first block alone may still read.
  if (got <= 0 && count > 1) got = DVDReadBlocks(m_handles->vobs, int(physical), 1, m_cache.data());
  if (got <= 0) return false;
  m_cacheFirstBlock = block;
  m_cacheBlockCount = uint64_t(got);
  return true;
}

int64_t DvdTitleStream::read(uint8_t* data, int64_t size) {
  int64_t delivered = 0;
  const int64_t end = this->size();
  while (delivered < size && m_positionBytes < end) {
    const uint64_t block = uint64_t(m_positionBytes / kDvdBlockBytes);
    const bool cached = block >= m_cacheFirstBlock && block < m_cacheFirstBlock + m_cacheBlockCount;
    // An unreadable block is passed over whole, even from its middle: at block 7 the position
    // moves to 8 * 2048 = 16384, and the loop tries a full chunk from there.
    if (!cached && !cacheBlocksFrom(block)) {
      ++m_skippedBlocks;
      m_positionBytes = int64_t(block + 1) * kDvdBlockBytes;
      continue;
    }
    const int64_t cacheStart = int64_t(m_cacheFirstBlock) * kDvdBlockBytes;
    const int64_t cacheEnd = cacheStart + int64_t(m_cacheBlockCount) * kDvdBlockBytes;
    const int64_t take = std::min(size - delivered, cacheEnd - m_positionBytes);
    std::memcpy(data + delivered, m_cache.data() + (m_positionBytes - cacheStart), size_t(take));
    delivered += take;
    m_positionBytes += take;
  }
  return delivered;
}

// Reads nothing: the cache stays and is used again if it covers the new position. Seeking to
// size() is allowed, and read() then returns 0.
bool DvdTitleStream::seek(int64_t positionBytes) {
  if (positionBytes < 0 || positionBytes > size()) return false;
  m_positionBytes = positionBytes;
  return true;
}

}  // namespace ferrowind
