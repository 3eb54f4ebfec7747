#pragma once

#include "common/DVDTitleInfo.h"
#include "sources/SourceTracks.h"

namespace ferrowind {

struct TDVDItem;

// A title's own sound and subtitle lists as tracks: the codec read from the
// stream id (0x80 AC-3, 0x88 DTS, 0xA0 LPCM, 0xC0 MPEG audio; subpictures are
// pictures), languages as three-letter codes. The first sound is the default.
SourceTracks titleSourceTracks(const TDVDTitleInfo& info);

// The tracks an item's track numbers count: a title's own lists, a file's
// probed streams.
SourceTracks itemSourceTracks(const TDVDItem& item);

// The libav codec name of a DVD sound stream id, "ac3" for an id outside the
// known ranges (the plug-in lists AC-3 for formats it does not name).
QString dvdAudioCodec(int streamId);

}  // namespace ferrowind
