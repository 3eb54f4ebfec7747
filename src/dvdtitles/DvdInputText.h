#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace ferrowind {

struct TDVDItem;

inline constexpr char kDvdInputPrefix[] = "opendvd:";

// One DVD title with its chapter range and stream choices, as the input text
// "opendvd:SOURCE|Title=..,FromChapter=..,ToChapter=..,AudioID=..,SubtitleID=..,
// AudioChannels=..,Deinterlace=.." names it.
struct DvdInput {
  QString source;         // drive device, DVD folder (trailing "/") or ISO image
  int title = 0;          // from 1
  int fromChapter = 0;    // from 1
  int toChapter = 0;
  int audioId = 0;        // stream ID of the audio table; 0 = no sound
  int subtitleId = 0;     // stream ID of the subtitle table; 0 = none
  int audioChannels = 0;  // channels the sound is delivered with
  bool deinterlace = false;
  int angle = 1;          // from 1; written as ",Angle=N" only past the first
  bool operator==(const DvdInput&) const = default;
};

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

// Tries start chapters from the item's FromChapter (1 when unset) up to its
// ToChapter and returns the text of the first that `opens`; empty when none
// does (or the title has no chapters, when nothing is tried).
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

QString openWithChapterRetry(const TDVDItem& item, const QString& source,
                             const std::function<bool(const QString& inputText)>& opens);

}  // namespace ferrowind
