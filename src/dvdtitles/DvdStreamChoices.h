#pragma once

#include "common/DVDTitleInfo.h"

#include <QStringList>

namespace ferrowind {

struct TDVDItem;

// The entries of the subtitle list and the audio language list of a title:
// "N/A" alone for an empty table, else "Disable" followed by one
// "language[0xID]" per stream (upper-case hex, "???" shown as "Unknow").
QStringList subtitleEntries(const TDVDTitleInfo& info);
QStringList audioEntries(const TDVDTitleInfo& info);

// The channels a title's sound is delivered with: the stream's own count
// below 3, otherwise a stereo down-mix.
int deliveredChannels(int streamChannels);

// Applies a choice of the subtitle list (entry k; 0 = none) to a title item.
void chooseSubtitle(TDVDItem& item, int entry);
// Applies a choice of the audio list (entry k; 0 = no sound) to a title item.
void chooseAudio(TDVDItem& item, int entry);

}  // namespace ferrowind
