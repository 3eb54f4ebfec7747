#pragma once

#include "dvdtitles/DvdTitleItem.h"
#include "effects/Frame24.h"
#include "profiles/TFormat.h"
#include "sources/TDVDItem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ferrowind {

class DVDPlugIn;

// What loading reports to its window and asks of it.
struct DvdLoadHooks {
  // Read before each title; true stops the load there.
  std::function<bool()> cancelled;
  // Before each title: the progress bar's position and maximum and the text
  // "Add: i / N".
  std::function<void(int position, int maximum, const QString& text)> progress;
  // The title's thumbnail (the window layer draws it); none when null.
  std::function<Frame24(const TDVDItem& item, int titleIndex)> thumbnail;
  // After each item is appended.
  std::function<void()> itemAdded;
};

struct DvdLoadSetup {
  QString source;
  DvdLoadMode mode = DvdLoadMode::AllMovies;
  QString volumeLabel;               // as the disc gives it
  double minimumSeconds = 0;         // "All Movies" leaves shorter titles out
  const TFormat* profile = nullptr;  // null when the catalogue is empty
  int profileIndex = 0;
};

// Where the time of a load went.
struct DvdLoadTimings {
  int64_t plugInMicros = 0;     // descriptions, counting the enumeration only when the loader made it
  int64_t probeMicros = 0;
  int64_t thumbnailMicros = 0;
  int probeOpens = 0;           // opens of titles by the prober, chapter retries included
  int titlesProbed = 0;
};

struct DvdLoadResult {
  std::vector<std::unique_ptr<TDVDItem>> items;
  bool cancelled = false;
  DvdLoadTimings timings;
};

// The descriptions of the titles 0 .. titleCount-1 of the plug-in's last
// enumeration; a title whose description fails is left out (kept as a zero
// record with valid false).
struct TitleDescription {
  bool valid = false;
  TDVDTitleInfo info{};
};
std::vector<TitleDescription> describeTitles(DVDPlugIn& plugIn, int titleCount);

// The items of a DVD's titles (steps after the count of titles): the longest
// length, then per title (stopping before a title when cancelled) its item
// filled from its description, the profile and its probe with the chapter
// retry, and its thumbnail. In "Main Movie" mode only the longest titles.
DvdLoadResult loadDvdTitles(const std::vector<TitleDescription>& titles, const DvdLoadSetup& setup,
                            const DvdLoadHooks& hooks);

// The probe of one title item: opens its input with the chapter retry (each
// attempt decoding one picture) and takes the stream facts the prober then
// holds. Counts the opens.
void probeTitleItem(TDVDItem& item, const QString& source, int* opens);

}  // namespace ferrowind
