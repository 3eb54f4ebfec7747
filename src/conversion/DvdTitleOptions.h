#pragma once

#include "conversion/TranscodeOptions.h"

#include <QString>

#include <vector>

namespace ferrowind {

struct TDVDItem;

// The subtitle decoder's palette for a DVD title whose subtitle is burnt in:
// "RRGGBB,..." with the sixteen colours of the title's program
// chain, which the subpicture's colour and contrast entries index; empty when
// no subtitle is chosen or the disc gave no colours (the decoder then guesses
// grey levels).
QString dvdSubtitlePalette(const TDVDItem& item);

// What the subtitle decoder needs of a DVD title whose subpictures are kept
// as tracks and rewritten with the title's palette: the picture's size as the
// canvas ("720x576"), the sixteen colours, and whether forced entries alone
// are kept. Empty (false) when no track is kept or the disc gave no colours,
// where the subpictures are copied as they are.
QString dvdKeptSubpictureCanvas(const TDVDItem& item);
QString dvdKeptSubpicturePalette(const TDVDItem& item);
bool dvdKeepsForcedSubpicturesOnly(const TDVDItem& item);

// Rewrites a title's kept subpicture tracks as VobSub with the title's
// sixteen colours, which the track's private data then carries (players
// otherwise guess them); left as copies when the disc gave no colours.
void keepSubpicturesWithPalette(const TDVDItem& item, TOutputOptions& output);

// The frame rate a DVD title converts at when the panel keeps the source's:
// NTSC's exact 30000/1001 (or 24000/1001), not a rounded decimal; empty for
// other rates, which the general rule writes.
QString exactTitleRateText(const TDVDItem& item);

// Whether an output with this suffix keeps chapter marks.
bool suffixKeepsChapters(const QString& suffix);

// The chapter marks of a DVD title's output: each chapter of its range at the
// time it has in the output, after the trim; the chapter the output starts in
// begins at 0, chapters from the trim's end on are left out. The start chapter
// is the one of the title input the run opened, when it has opened one.
std::vector<ChapterMark> titleChapterMarks(const TDVDItem& item);

}  // namespace ferrowind
