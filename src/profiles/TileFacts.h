#pragma once

#include <QString>

namespace ferrowind {

// What a profile tile shows, read from the catalogue's IconName:
// "<family>_<container>[_<codec>][_<size>]", for example "hd_mp4_hevc_4k",
// "phone_3gp_mpeg4_176x144", "audio_m4a_alac" or "video_dvd_mpeg2_pal".
struct TileFacts {
  QString family;     // "phone", "player", "video", "audio", "hd", "web", or empty
  QString format;     // "HEVC MP4", "MPEG-4 3GP", "ALAC M4A", "MP3"
  QString frameSize;  // "4K", "1080p", "720p", "176x144", "PAL", "NTSC", or empty
};

TileFacts tileFactsOf(const QString& iconName);

}  // namespace ferrowind
