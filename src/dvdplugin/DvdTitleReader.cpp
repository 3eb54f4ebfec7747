/*
 * Reads the title table of a DVD through libdvdread and turns each title into a fixed-size record
 * of its length, chapters, picture, streams, palette and cells. readTitles opens the disc's main
 * IFO, then each title set in use, and lets readTitlePgcs collect a title's program chains and
 * cells in a TitlePgcs, from which the fill functions write the record. The cell lists of all
 * titles then go to relateTitles together, because copies and play-all titles show only by
 * comparison. readTitlesApart runs that whole path in a child process and takes the records back
 * as raw bytes. The small conversion functions below hold no state.
 */
#include "dvdplugin/DvdTitleReader.h"

#include "common/PipeBytes.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace ferrowind::dvddec {
namespace {

constexpr int kAudioFormatAc3 = 0;
constexpr int kAudioFormatMpeg1 = 2;
constexpr int kAudioFormatMpeg2Ext = 3;
constexpr int kAudioFormatLpcm = 4;
constexpr int kAudioFormatDts = 6;
constexpr int kAspect16By9Attr = 3;
constexpr int kPictureSize352Half = 3;

// unique_ptr calls its deleter only for a non-null pointer, so a failed ifoOpen can be kept in an
// IfoHandle without reaching ifoClose.
struct IfoCloser {
  void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using IfoHandle = std::unique_ptr<ifo_handle_t, IfoCloser>;

// Each half of the byte is one decimal digit: 0x59 gives 59. A half above 9, as in 0x5A, gives -1,
// which playbackSeconds takes as a damaged time.
int bcdValue(uint8_t byte) {
  const int high = byte >> 4;
  const int low = byte & 0x0f;
  if (high > 9 || low > 9) return -1;
  return high * 10 + low;
}

// Copies at most 63 bytes into a zeroed field, so the text stays NUL-terminated and no stale bytes
// follow it.
void copyLanguage(char (&field)[64], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

// The first PGC of the title, the sum of the distinct PGCs its chapters use
// (a title is normally one PGC, but some discs give each chapter a PGC of its
// own, and the reader plays all chapters from 1 to the last), and the cells
// its chapters play in order, with where each chapter begins.
struct TitlePgcs {
  // Points into the IFO data libdvdread holds, so it is valid only while the title set's IfoHandle
  // lives.
  const pgc_t* first = nullptr;
  double seconds = 0;
  int chapterCount = 0;
  std::vector<CellRun> cells;
  // In seconds from the start of the title, one for each chapter; emptied together with `cells`.
  std::vector<double> chapterStarts;
};

double cellSeconds(const cell_playback_t& cell) {
  const dvd_time_t& time = cell.playback_time;
  return playbackSeconds(time.hour, time.minute, time.second, time.frame_u);
}

// The cells of chapter `chapter` (from 1): from its program's first cell up
// to the cell before the next chapter of the same chain, or the chain's last
// cell; of an angle block only the first angle plays.
bool appendChapterCells(const pgcit_t& chains, const ttu_t& title, int chapter, int titleSet, TitlePgcs& out,
                        double& elapsed) {
  // Indexes the chain table unchecked: readTitlePgcs must have checked the chain number and
  // pointer of every chapter first. Only the program number and the cell numbers are checked here.
  const ptt_info_t& ptt = title.ptt[chapter - 1];
  const pgc_t* pgc = chains.pgci_srp[ptt.pgcn - 1].pgc;
  if (!pgc->program_map || !pgc->cell_playback || ptt.pgn < 1 || ptt.pgn > pgc->nr_of_programs) return false;
  const int firstCell = pgc->program_map[ptt.pgn - 1];
  int lastCell = pgc->nr_of_cells;
  if (chapter < title.nr_of_ptts) {
    const ptt_info_t& next = title.ptt[chapter];
    // If this chapter's program begins at cell 3 and the next chapter's at cell 6 of the same
    // chain, this one plays cells 3 to 5. When the next chapter lies in another chain, the chain's
    // last cell stands.
    if (next.pgcn == ptt.pgcn && next.pgn >= 1 && next.pgn <= pgc->nr_of_programs) {
      lastCell = pgc->program_map[next.pgn - 1] - 1;
    }
  }
  // Two chapters that name the same program also end here: the last cell is then one before the
  // first.
  if (firstCell < 1 || lastCell < firstCell || lastCell > pgc->nr_of_cells) return false;
  // Taken before this chapter's cells are added, so chapter 1 starts at 0 and each later one where
  // the cells before it end.
  out.chapterStarts.push_back(elapsed);
  for (int c = firstCell; c <= lastCell; ++c) {
    const cell_playback_t& cell = pgc->cell_playback[c - 1];
    // The angles of a block are alternatives for the same stretch of film; counting them all would
    // lengthen the title and move the later chapter starts.
    if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && cell.block_mode != BLOCK_MODE_FIRST_CELL) continue;
    // A cell that ends before it starts would give a wrong block count, so it adds neither blocks
    // nor time.
    if (cell.last_sector < cell.first_sector) continue;
    out.cells.push_back(CellRun{titleSet, cell.first_sector, cell.last_sector});
    elapsed += cellSeconds(cell);
  }
  return true;
}

// Returns false when the title's tables do not hold together, and readTitles then leaves the title
// invalid. Title, chain and chapter numbers count from 1 on the disc, hence the checks against 1
// and the index less one.
bool readTitlePgcs(const ifo_handle_t& vts, int titleSet, int vtsTitleNumber, TitlePgcs& out) {
  const vts_ptt_srpt_t* pttTable = vts.vts_ptt_srpt;
  const pgcit_t* pgcTable = vts.vts_pgcit;
  if (!pttTable || !pttTable->title || !pgcTable || !pgcTable->pgci_srp) return false;
  if (vtsTitleNumber < 1 || vtsTitleNumber > pttTable->nr_of_srpts) return false;
  const ttu_t& title = pttTable->title[vtsTitleNumber - 1];
  if (title.nr_of_ptts < 1 || !title.ptt) return false;

  std::vector<int> seen;
  for (int i = 0; i < title.nr_of_ptts; ++i) {
    const int pgcNumber = title.ptt[i].pgcn;
    // Checked for every chapter, even one whose chain was already counted, because
    // appendChapterCells relies on it.
    if (pgcNumber < 1 || pgcNumber > pgcTable->nr_of_pgci_srp) return false;
    const pgc_t* pgc = pgcTable->pgci_srp[pgcNumber - 1].pgc;
    if (!pgc) return false;
    if (i == 0) out.first = pgc;
    // Chapters that share a chain add its time once: three chapters in one chain of 3600 seconds
    // make 3600, not 10800.
    if (std::find(seen.begin(), seen.end(), pgcNumber) != seen.end()) continue;
    seen.push_back(pgcNumber);
    const dvd_time_t& time = pgc->playback_time;
    out.seconds += playbackSeconds(time.hour, time.minute, time.second, time.frame_u);
  }
  out.chapterCount = title.nr_of_ptts;
  double elapsed = 0;
  for (int chapter = 1; chapter <= title.nr_of_ptts; ++chapter) {
    // A chapter whose cells do not read costs the title its cell facts only.
    if (!appendChapterCells(*pgcTable, title, chapter, titleSet, out, elapsed)) {
      // A partial list could match another title in relateTitles by mistake, so both lists go.
      // Length and chapter count stay, as they come from the chains.
      out.cells.clear();
      out.chapterStarts.clear();
      break;
    }
  }
  return true;
}

// Size code 3 is the half-height picture: 352x288 for PAL and 352x240 otherwise. The aspect code
// set here is read by fillSubtitles, so this must run first.
void fillVideo(const video_attr_t& video, TDVDTitleInfo& info) {
  static constexpr int kWidths[4] = {720, 704, 352, 352};
  const bool pal = video.video_format == 1;
  info.VideoWidth = kWidths[video.picture_size & 3];
  info.VideoHeight = pal ? 576 : 480;
  if (video.picture_size == kPictureSize352Half) info.VideoHeight /= 2;
  info.AspectCode = video.display_aspect_ratio == kAspect16By9Attr ? DVD_ASPECT_16_9 : DVD_ASPECT_4_3;
}

// Only the streams the title's program chain marks available are listed: the
// title set declares the streams of all its titles.
void fillAudio(const vtsi_mat_t& mat, const pgc_t* pgc, TDVDTitleInfo& info) {
  const int declared = std::min<int>(mat.nr_of_vts_audio_streams, DVD_MAX_AUDIO_STREAMS);
  int count = 0;
  for (int i = 0; i < declared; ++i) {
    // The top bit marks the stream available, and bits 8 to 10 give its number. A control word of
    // 0x8100 on an AC-3 stream is stream 1, with ID 0x81.
    if (pgc && !(pgc->audio_control[i] & 0x8000)) continue;
    const audio_attr_t& attr = mat.vts_audio_attr[i];
    const int n = pgc ? (pgc->audio_control[i] >> 8) & 0x07 : i;
    // `count` moves only for listed streams, so the record has no gaps where a declared stream is
    // unavailable.
    TDVDAudioStream& stream = info.AudioStreams[count++];
    stream.StreamId = audioStreamId(attr.audio_format, n);
    // The disc stores the channel count less one.
    stream.Channels = attr.channels + 1;
    copyLanguage(stream.Language, languageText(attr.lang_type, attr.lang_code));
  }
  info.AudioStreamCount = count;
}

void fillSubtitles(const vtsi_mat_t& mat, const pgc_t* pgc, TDVDTitleInfo& info) {
  const int declared = std::min<int>(mat.nr_of_vts_subp_streams, DVD_MAX_SUBTITLE_STREAMS);
  // A 16:9 title shows its wide-screen subpicture streams.
  const int shift = info.AspectCode == DVD_ASPECT_16_9 ? 16 : 24;
  int count = 0;
  for (int i = 0; i < declared; ++i) {
    if (pgc && !(pgc->subp_control[i] & 0x80000000u)) continue;
    const subp_attr_t& attr = mat.vts_subp_attr[i];
    // The control word holds a stream number for each display form. 0x80010203 gives 1 at shift
    // 16, so ID 0x21 for a 16:9 title, and 0 at shift 24, so ID 0x20 for a 4:3 one; the mask drops
    // the availability bit.
    const int n = pgc ? int((pgc->subp_control[i] >> shift) & 0x1f) : i;
    TDVDSubtitleStream& stream = info.SubtitleStreams[count++];
    stream.StreamId = 0x20 + n;
    copyLanguage(stream.Language, languageText(attr.type, attr.lang_code));
  }
  info.SubtitleStreamCount = count;
}

void fillPalette(const pgc_t* pgc, TDVDTitleInfo& info) {
  if (!pgc) return;
  for (int i = 0; i < DVD_PALETTE_SIZE; ++i) info.Palette[i] = paletteRgb(pgc->palette[i]);
  info.PaletteKnown = 1;
}

void fillCellFacts(const TitlePgcs& pgcs, TDVDTitleInfo& info) {
  // Both ends belong to the cell, so blocks 100 to 199 count as 100. Widening to 64 bits first
  // keeps the unsigned block numbers from wrapping.
  for (const CellRun& cell : pgcs.cells) info.PlayedBlocks += int64_t(cell.lastBlock) - cell.firstBlock + 1;
  // Chapter starts past the record's limit are dropped, while ChapterCount still tells the full
  // number.
  const int marks = std::min<int>(int(pgcs.chapterStarts.size()), DVD_MAX_CHAPTER_STARTS);
  for (int i = 0; i < marks; ++i) {
    info.ChapterStartMillis[i] = int32_t(std::llround(pgcs.chapterStarts[size_t(i)] * 1000.0));
  }
}

// A title's cells match `cells` from `at` on.
bool playsAt(const std::vector<CellRun>& cells, size_t at, const std::vector<CellRun>& part) {
  // The length test comes first, so the comparison cannot run past the end of `cells`. An empty
  // `part` would match anywhere; relateTitles keeps those out.
  return at + part.size() <= cells.size() && std::equal(part.begin(), part.end(), cells.begin() + long(at));
}

using pipebytes::writeAll;

}  // namespace

// Works in two passes, since the play-all search needs to know every copy beforehand. With title 1
// playing cells A and B, title 2 A, title 3 B and title 4 A, title 4 becomes a copy of 2, and
// title 1 plays 2 and 3.
std::vector<TitleRelation> relateTitles(const std::vector<std::vector<CellRun>>& cellsOfTitles) {
  const size_t count = cellsOfTitles.size();
  std::vector<TitleRelation> relations(count);
  for (size_t t = 0; t < count; ++t) {
    // Unreadable titles all have empty lists and would otherwise count as copies of one another.
    for (size_t u = 0; u < t && !cellsOfTitles[t].empty(); ++u) {
      if (cellsOfTitles[u] == cellsOfTitles[t]) {
        relations[t].duplicateOf = relations[u].duplicateOf ? relations[u].duplicateOf : int(u + 1);
        break;
      }
    }
  }
  for (size_t t = 0; t < count; ++t) {
    const std::vector<CellRun>& cells = cellsOfTitles[t];
    std::vector<int> plays;
    size_t at = 0;
    while (at < cells.size()) {
      // The longest shorter title that plays on from here, so that a title
      // that is only the start of an episode is not taken for it.
      size_t best = count;
      for (size_t u = 0; u < count; ++u) {
        const std::vector<CellRun>& part = cellsOfTitles[u];
        // Leaving out empty parts makes `at` grow with each round, so the loop ends.
        if (u == t || relations[u].duplicateOf || part.empty() || part.size() >= cells.size()) continue;
        if (playsAt(cells, at, part) && (best == count || part.size() > cellsOfTitles[best].size())) best = u;
      }
      // A title played twice is a repeat of cells, not a play all.
      if (best == count || std::find(plays.begin(), plays.end(), int(best + 1)) != plays.end()) break;
      plays.push_back(int(best + 1));
      at += cellsOfTitles[best].size();
    }
    // A title without cells also has `at` equal to its size, and the minimum of two keeps it out.
    // The maximum lets readTitles copy the list into the record's fixed array; a longer list is
    // dropped whole.
    if (at == cells.size() && plays.size() >= 2 && plays.size() <= DVD_MAX_PLAYS_TITLES) relations[t].plays = plays;
  }
  return relations;
}

// Luma 16 is black and 235 is white: 0x00EB8080 gives 1.164 * 219 = 254.9 in each channel, so
// 0x00FFFFFF. Values outside 0 to 255 are clamped, or they would spill into the neighbouring
// channel.
uint32_t paletteRgb(uint32_t yCrCb) {
  const double y = 1.164 * (int((yCrCb >> 16) & 0xff) - 16);
  const double cr = int((yCrCb >> 8) & 0xff) - 128;
  const double cb = int(yCrCb & 0xff) - 128;
  const auto channel = [](double value) { return uint32_t(std::clamp<long>(std::lround(value), 0, 255)); };
  return channel(y + 1.596 * cr) << 16 | channel(y - 0.813 * cr - 0.391 * cb) << 8 | channel(y + 2.018 * cb);
}

// The bytes 0x01, 0x02, 0x03 and 0x52 give 3723.48: one hour, two minutes, three seconds, and 12
// frames at rate code 1, 25 per second.
double playbackSeconds(uint8_t hour, uint8_t minute, uint8_t second, uint8_t frameByte) {
  const int hours = bcdValue(hour);
  const int minutes = bcdValue(minute);
  const int seconds = bcdValue(second);
  const int frames = bcdValue(frameByte & 0x3f);
  if (hours < 0 || minutes < 0 || seconds < 0 || frames < 0) return 0;
  double total = hours * 3600.0 + minutes * 60.0 + seconds;
  switch (frameByte >> 6) {
    case 1: total += frames / 25.0; break;
    case 3: total += frames / 30.0; break;
    default: break;  // no rate given: the frames cannot be counted
  }
  return total;
}

// With `n` up to 7, AC-3 takes 0x80 to 0x87 and stays clear of DTS from 0x88. An unknown format is
// numbered like AC-3.
int audioStreamId(int audioFormat, int n) {
  switch (audioFormat) {
    case kAudioFormatMpeg1:
    case kAudioFormatMpeg2Ext: return 0xC0 + n;
    case kAudioFormatLpcm: return 0xA0 + n;
    case kAudioFormatDts: return 0x88 + n;
    case kAudioFormatAc3:
    default: return 0x80 + n;
  }
}

// The first letter is in the high byte: 0x656E reads "en", and 0x454E, the same in capitals, gives
// "en" too.
std::string languageText(int langType, uint16_t langCode) {
  char first = char(langCode >> 8);
  char second = char(langCode & 0xff);
  auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (langType != 1 || !isLetter(first) || !isLetter(second)) return "???";
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::string{lower(first), lower(second)};
}

// "/media/disc/VIDEO_TS/" becomes "/media/disc", "/VIDEO_TS" becomes "/", and a bare "VIDEO_TS"
// becomes ".". The root "/" keeps its slash.
std::string normalizeSourcePath(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  const std::size_t slash = result.rfind('/');
  const std::string last = slash == std::string::npos ? result : result.substr(slash + 1);
  if (last.size() == 8 && strncasecmp(last.c_str(), "VIDEO_TS", 8) == 0) {
    struct stat info {};
    // Only an existing folder is replaced by its parent; a file of that name passes as it is.
    if (stat(result.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      if (slash == std::string::npos) return ".";
      return slash == 0 ? "/" : result.substr(0, slash);
    }
  }
  return result;
}

std::vector<TitleEntry> readTitles(dvd_reader_s* dvd) {
  std::vector<TitleEntry> titles;
  IfoHandle vmg(ifoOpen(dvd, 0));
  if (!vmg || !vmg->tt_srpt || !vmg->tt_srpt->title || !vmg->vmgi_mat) return titles;

  const tt_srpt_t& table = *vmg->tt_srpt;
  const int titleSetCount = vmg->vmgi_mat->vmg_nr_of_title_sets;
  // Keeps each title set open until the function returns, so titles that share one read it once. A
  // failed open is stored as null and not tried again.
  std::map<int, IfoHandle> titleSets;
  // Sized before reading, so a title skipped below keeps its place, with `valid` false and an
  // empty cell list.
  titles.resize(table.nr_of_srpts);
  std::vector<std::vector<CellRun>> cellsOfTitles(titles.size());
  for (int i = 0; i < table.nr_of_srpts; ++i) {
    const title_info_t& title = table.title[i];
    const int setNumber = title.title_set_nr;
    // Set number 0 would open the main IFO again instead of a title set.
    if (setNumber < 1 || setNumber > titleSetCount) continue;
    auto found = titleSets.find(setNumber);
    if (found == titleSets.end()) found = titleSets.emplace(setNumber, IfoHandle(ifoOpen(dvd, setNumber))).first;
    const ifo_handle_t* vts = found->second.get();
    if (!vts || !vts->vtsi_mat) continue;

    TitlePgcs pgcs;
    if (!readTitlePgcs(*vts, setNumber, title.vts_ttn, pgcs)) continue;
    TDVDTitleInfo& info = titles[i].info;
    info.TitleSeconds = pgcs.seconds;
    info.ChapterCount = pgcs.chapterCount;
    info.TitleSet = setNumber;
    info.AngleCount = std::max<int>(1, title.nr_of_angles);
    fillVideo(vts->vtsi_mat->vts_video_attr, info);
    fillAudio(*vts->vtsi_mat, pgcs.first, info);
    fillSubtitles(*vts->vtsi_mat, pgcs.first, info);
    fillPalette(pgcs.first, info);
    fillCellFacts(pgcs, info);
    // Moves the cells out, so it has to follow fillCellFacts.
    cellsOfTitles[size_t(i)] = std::move(pgcs.cells);
    titles[i].valid = true;
  }
  const std::vector<TitleRelation> relations = relateTitles(cellsOfTitles);
  for (size_t i = 0; i < titles.size(); ++i) {
    TDVDTitleInfo& info = titles[i].info;
    info.DuplicateOf = relations[i].duplicateOf;
    info.PlaysTitleCount = int32_t(relations[i].plays.size());
    std::copy(relations[i].plays.begin(), relations[i].plays.end(), info.PlaysTitles);
  }
  return titles;
}

std::vector<TitleEntry> readTitlesApart(dvd_reader_s* dvd) {
  // The entries cross the pipe as plain memory, so they must not own anything through a pointer,
  // such as a string or a vector.
  static_assert(std::is_trivially_copyable_v<TitleEntry>);
  const std::optional<std::string> bytes = pipebytes::runApart([dvd](int fd) {
    const std::vector<TitleEntry> titles = readTitles(dvd);
    const uint32_t count = uint32_t(titles.size());
    return writeAll(fd, &count, sizeof count) && writeAll(fd, titles.data(), titles.size() * sizeof(TitleEntry));
  });
  uint32_t count = 0;
  std::vector<TitleEntry> titles;
  // The header is the record count itself, so the last argument hands it back unchanged as the
  // number of records to expect.
  if (!bytes || !pipebytes::readHeaderAndRecords(*bytes, count, titles, [](uint32_t n) { return size_t(n); })) return {};
  return titles;
}

}  // namespace ferrowind::dvddec
