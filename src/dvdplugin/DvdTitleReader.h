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
