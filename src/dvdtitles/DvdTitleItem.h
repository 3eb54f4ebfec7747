#pragma once

#include "common/DVDTitleInfo.h"
#include "profiles/TFormat.h"
#include "sources/TDVDItem.h"

#include <QString>
#include <vector>

namespace ferrowind {

inline constexpr int kTitleThumbnailWidth = 64;
inline constexpr int kTitleThumbnailHeight = 49;

// "All Movies" lists every title (but those shorter than the minimum length);
// "Main Movie" only the longest one or ones; "Episodes" the titles a play all
// plays, or failing that those within 20 % of the median length, copies left
// out.
enum class DvdLoadMode { AllMovies, MainMovie, Episodes };

// A volume label made fit for file names: each of / \ : * ? " < > | and each
// control character becomes "_"; surrounding spaces and leading dots go.
QString labelForNames(const QString& volumeLabel);

// The longest TitleSeconds among the titles that are no play all (0 when
// there are none): a play all is as long as its episodes together and never
// the main movie.
double longestTitleSeconds(const std::vector<TDVDTitleInfo>& titles);

// Which titles a load lists, by index: `valid` tells the titles whose
// description was read. In "Main Movie" mode only the titles exactly as long
// as the longest; in "All Movies" every title at least `minimumSeconds` long.
std::vector<bool> listedTitles(const std::vector<TDVDTitleInfo>& titles, const std::vector<bool>& valid,
                               DvdLoadMode mode, double minimumSeconds);

struct TitleItemSetup {
  QString source;        // the DVD source the titles are loaded from
  QString labelForNames; // already made fit for file names
  double longestSeconds = 0;
  const TFormat* profile = nullptr;  // null when the catalogue is empty
  int profileIndex = 0;
};

// A title item's fields apart from the thumbnail and what the probe finds:
// checked state, length, profile fields and starting values, picture size,
// names, title number and stream choices (first audio stream, no subtitle,
// chapters 1 to the last). `titleIndex` counts from 0.
void fillTitleItem(TDVDItem& item, const TDVDTitleInfo& info, int titleIndex, const TitleItemSetup& setup);

// Where chapter `chapter` (from 1) begins in its title, microseconds; the
// title's length for the chapter after the last. Chapters the description
// has no start for share out what is left evenly.
int64_t chapterStartMicros(const TDVDTitleInfo& info, int chapter);

// Narrows a title item to chapters from..to (already checked against the
// title): its length, length text and trim become those of the range.
void applyChapterRange(TDVDItem& item, int fromChapter, int toChapter);

// The length text of a title: its length rounded to the nearest second, so
// that 29.967 s shows 00:00:30.
QString titleDurationText(int64_t durationMicros);

// What the probe of a title found, in plain values.
struct TitleProbeValues {
  int64_t videoStreamBitRate = 0;  // bits per second, 0 when unknown
  QString infoText;                // the prober's information text
  double frameRate = 0;
  int sampleRate = 0;
  int channels = 0;
  double displayAspect = 0;        // 0 when unknown
};

// The source facts of a title item from its probe, then its source size and
// estimated output size texts.
void applyTitleProbe(TDVDItem& item, const TitleProbeValues& probe);

// The input the probe of a title opens at a start chapter: the first audio
// stream, no subtitle, stereo, not deinterlaced.
QString titleProbeInputText(const TDVDItem& item, const QString& source, int fromChapter);

}  // namespace ferrowind
