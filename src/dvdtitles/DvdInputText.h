#pragma once

#include "common/DvdInput.h"

#include <QString>

#include <functional>
#include <optional>

namespace ferrowind {

struct TDVDItem;

inline constexpr char kDvdInputPrefix[] = "opendvd:";


// Limits a parsed text must keep.
inline constexpr int kDvdMaxTitle = 99;
inline constexpr int kDvdMaxChapter = 999;
inline constexpr int kDvdMaxAudioChannels = 8;

bool isDvdInputText(const QString& text);

// The input text, numbers in decimal.
QString dvdInputText(const DvdInput& input);

// Reads an input text. Every key must appear exactly once, in any order; a
// missing or unknown key, a number that does not read or lies out of range,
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

// The facts of a title's input depend on the disc, the title, the chapters and
// the audio stream reported; the subtitle drawn, the down-mix and the
// deinterlacing are the worker's business, so inputs that differ only in
// those share facts.
bool sharesTitleFacts(const DvdInput& a, const DvdInput& b);

// Tries `choices` with start chapters 1, 2, ... up to `chapterCount` and
// returns the first that `opens`; none when none does (or the title has no
// chapters, when nothing is tried).
std::optional<DvdInput> openWithChapterRetry(DvdInput choices, int chapterCount,
                                             const std::function<bool(const DvdInput& input)>& opens);
// The same with a title item's own stream choices on `source`.
std::optional<DvdInput> openWithChapterRetry(const TDVDItem& item, const QString& source,
                                             const std::function<bool(const DvdInput& input)>& opens);

}  // namespace ferrowind
