#pragma once

#include "common/DvdInput.h"

#include <QString>

#include <functional>
#include <optional>

namespace ferrowind {

struct TDVDItem;

inline constexpr char kDvdInputPrefix[] = "opendvd:";


// Limits a parsed text must keep. A DVD title has at most 9 angles.
inline constexpr int kDvdMaxTitle = 99;
inline constexpr int kDvdMaxChapter = 999;
inline constexpr int kDvdMaxAudioChannels = 8;
inline constexpr int kDvdMaxAngle = 9;

bool isDvdInputText(const QString& text);

// The input text, numbers in decimal.
QString dvdInputText(const DvdInput& input);

// Reads an input text. Every key but Angle (1 when absent) must appear
// exactly once, in any order; a missing or unknown key, a number that does not read or lies out of range,
// or chapters in the wrong order are refused with the reason.
std::optional<DvdInput> parseDvdInputText(const QString& text, QString* reason);

// The stream ID a program stream demuxer gives a stream of the title's tables:
// MPEG audio streams (0xC0..0xDF) are seen with their start code 0x1C0..;
// AC-3, DTS, LPCM and subtitle streams by their sub-stream ID.
int demuxerStreamId(int dvdStreamId);

// The input of a title item from its stream choices, starting at `fromChapter`.
DvdInput dvdInputOf(const TDVDItem& item, const QString& source, int fromChapter);

// The DVD source a title item was loaded from: its own, else `fallback`.
QString dvdSourceOf(const TDVDItem& item, const QString& fallback);

// The chapter range of a title item, 1 to the chapter count unless the item
// names one; false with a reason for a range that runs backwards or past the
// title.
struct ChapterRange {
  int from = 0;
  int to = 0;
};
bool chapterRangeOf(const TDVDItem& item, ChapterRange* range, QString* reason);

// "A-B" or "A" (one chapter) as a range; false with a reason when it does
// not read or its numbers are not from 1 with A <= B.
bool parseChapterRange(const QString& text, ChapterRange* range, QString* reason);

// The facts of a title's input depend on the disc, the title, its angle, the
// chapters and the audio stream reported; the subtitle drawn, the down-mix
// and the deinterlacing are the worker's business, so inputs that differ only
// in those share facts.
bool sharesTitleFacts(const DvdInput& a, const DvdInput& b);

// Tries `choices` with start chapters from its FromChapter up to its
// ToChapter and returns the first that `opens`; none when none does.
std::optional<DvdInput> openWithChapterRetry(DvdInput choices,
                                             const std::function<bool(const DvdInput& input)>& opens);
// The same with a title item's own stream choices on `source`, over its
// chapter range (nothing is tried for a title without chapters).
std::optional<DvdInput> openWithChapterRetry(const TDVDItem& item, const QString& source,
                                             const std::function<bool(const DvdInput& input)>& opens);

}  // namespace ferrowind
