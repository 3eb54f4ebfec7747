#pragma once

#include "common/DVDTitleInfo.h"

#include <cstdint>
#include <string>
#include <vector>

struct dvd_reader_s;

namespace ferrowind::dvddec {

// One title of the VMG's title table. A title whose title set cannot be read
// stays in the table (the numbering of the others depends on it) but is not
// valid.
struct TitleEntry {
  bool valid = false;
  TDVDTitleInfo info{};
};

// Seconds of a DVD playback time: BCD hours, minutes, seconds and frames,
// the two high bits of the frame byte giving the rate (1 = 25, 3 = 30 frames
// per second). A time with a digit above 9 is damaged and counts as 0.
double playbackSeconds(uint8_t hour, uint8_t minute, uint8_t second, uint8_t frameByte);

// The MPEG stream id a demuxer sees for audio stream number `n` (0..7) of the
// given IFO audio format code.
int audioStreamId(int audioFormat, int n);

// A two-letter ISO 639 code from an IFO language field, "???" when the type
// says there is none or the code is no pair of letters.
std::string languageText(int langType, uint16_t langCode);

// A DVD folder given as its VIDEO_TS folder, or with trailing slashes, named
// as the folder that holds VIDEO_TS. Other paths pass unchanged.
std::string normalizeSourcePath(const std::string& path);

// One cell a title plays: blocks of its title set's video files.
struct CellRun {
  int titleSet = 0;
  uint32_t firstBlock = 0;
  uint32_t lastBlock = 0;
  bool operator==(const CellRun&) const = default;
};

// How a title relates to the others by the cells it plays: the lowest other
// title that plays exactly the same cells, and the titles (at least two)
// whose cells, one after another, make up all of its own (a "play all").
struct TitleRelation {
  int duplicateOf = 0;     // title number, 0 = none
  std::vector<int> plays;  // title numbers, empty = none
};

// The relations of titles given their cell lists in title order (an empty
// list for a title that cannot be read). A copy is never an episode of a play
// all: the lowest of equal titles is.
std::vector<TitleRelation> relateTitles(const std::vector<std::vector<CellRun>>& cellsOfTitles);

// 0x00RRGGBB of a DVD palette entry 0x00YYCrCb (ITU-R BT.601, video range).
uint32_t paletteRgb(uint32_t yCrCb);

// Reads the title table and every title set the titles use. Empty when the
// VMG cannot be read.
std::vector<TitleEntry> readTitles(dvd_reader_s* dvd);

// readTitles in a child process, the titles coming back through a pipe.
// libdvdread 6.1 frees memory twice on some damaged IFO files (a title or
// command table that runs past the end of the file), and a damaged disc must
// cost its titles, not the program that loaded the plug-in. Empty when the
// child dies or sends less than the whole table.
std::vector<TitleEntry> readTitlesApart(dvd_reader_s* dvd);

}  // namespace ferrowind::dvddec
