#pragma once

#include "common/DVDTitleInfo.h"
#include "profiles/TFormat.h"
#include "sources/TDVDItem.h"

#include <QString>
#include <vector>

namespace ferrowind {

inline constexpr int kTitleThumbnailWidth = 64;
inline constexpr int kTitleThumbnailHeight = 49;

// "All Movies" lists every title; "Main Movie" only the longest one or ones.
enum class DvdLoadMode { AllMovies, MainMovie };

// A volume label made fit for file names: each of / \ : * ? " < > | becomes "_".
QString labelForNames(const QString& volumeLabel);

// The longest TitleSeconds among the titles (0 when there are none).
double longestTitleSeconds(const std::vector<TDVDTitleInfo>& titles);

// Whether a title is listed in the mode: in "Main Movie" only a title exactly
// as long as the longest.
bool titleListed(const TDVDTitleInfo& info, double longestSeconds, DvdLoadMode mode);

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
DvdInput titleProbeInput(const TDVDItem& item, const QString& source, int fromChapter);

}  // namespace ferrowind
