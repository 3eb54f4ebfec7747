#pragma once

#include "common/DVDTitleInfo.h"
#include "sources/SourceTracks.h"

#include <vector>

namespace ferrowind {

struct TDVDItem;

// A title's own sound and subtitle lists as tracks: the codec read from the
// stream id (0x80 AC-3, 0x88 DTS, 0xA0 LPCM, 0xC0 MPEG audio; subpictures are
// pictures), languages as three-letter codes. The first sound is the default.
SourceTracks titleSourceTracks(const TDVDTitleInfo& info);

// The tracks an item's track numbers count: a title's own lists, a file's
// probed streams.
SourceTracks itemSourceTracks(const TDVDItem& item);

// A row's track menu: "1  eng  aac  2 ch  \"English\"", "2  fra  subrip  text  forced".
QString audioTrackEntry(const SourceAudioTrack& track, int number);
QString subtitleTrackEntry(const SourceSubtitleTrack& track, int number);

// The numbers with `number` put at the end, or taken out when it is there.
std::vector<int> toggledTrack(std::vector<int> numbers, int number);

// 1 to count, in order: every track of a list.
std::vector<int> everyTrack(int count);

// The libav codec name of a DVD sound stream id, "ac3" for an id outside the
// known ranges (the plug-in lists AC-3 for formats it does not name).
QString dvdAudioCodec(int streamId);

}  // namespace ferrowind
