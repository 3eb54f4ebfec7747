#pragma once

#include "common/DVDTitleInfo.h"

#include <QStringList>

#include <vector>

namespace ferrowind {

struct DvdInput;
struct TDVDItem;

// The entries of the subtitle list and the audio language list of a title:
// "N/A" alone for an empty table, else "Disable" followed by one entry per
// stream: the language ("???" shown as "Unknown"), and for sound its format
// and channels ("en AC-3 5.1"); subtitles that share a language are told
// apart by their number in the table ("en #2").
QStringList subtitleEntries(const TDVDTitleInfo& info);
QStringList audioEntries(const TDVDTitleInfo& info);

// "AC-3", "DTS", "LPCM" or "MPEG" from a DVD audio stream ID.
QString audioFormatText(int streamId);
// "1.0", "2.0", "5.1", "7.1" ...: full-range channels and, from six on, one
// low-frequency channel.
QString channelLayoutText(int channels);

// The channels a title's sound is delivered with: the stream's own count
// below 3, otherwise a stereo down-mix.
int deliveredChannels(int streamChannels);

// Applies a choice of the subtitle list (entry k; 0 = none) to a title item.
void chooseSubtitle(TDVDItem& item, int entry);
// Applies a choice of the audio list (entry k; 0 = no sound) to a title item.
void chooseAudio(TDVDItem& item, int entry);

// The input a run opens once the title's start has shown the demuxer ids of
// the streams it carries: a chosen sound or subtitle that the disc lists but
// the title never sends is left out, each with a line for the report. No ids
// (nothing known) leaves the input as it is.
DvdInput withoutAbsentStreams(const DvdInput& input, const TDVDTitleInfo& info, const std::vector<int>& demuxerIds,
                              QStringList* notes);

}  // namespace ferrowind
