#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// The row values the adding of files makes of the prober's facts.

// A length of one picture at 25 fps: a still picture, or nothing usable.
bool isStillPictureLength(int64_t durationMicros);

// A file row's length: hours, minutes and seconds of the length rounded to the
// millisecond, the seconds cut ("00:00:05").
QString fileDurationText(int64_t durationMicros);

// The source bit rate in kb/s: the whole input's (0 when unknown), replaced
// by the video stream's own rate when that lies strictly between 1000 and
// 5,000,000 bit/s.
int64_t sourceBitrateKbps(int64_t bitRate, int64_t videoStreamBitRate);

// Stream 0's display aspect ratio as text; "-1" becomes "0", and "0" then
// becomes width / height (stays "0" when the height is not known).
QString sourceAspectText(double displayAspect, int width, int height);

// "clip.avi" as the third item gives "clip_avi_Output_3".
QString outputBaseNameFor(const QString& path, int itemsBefore);

// The file's extension in upper case without its dot ("" when it has none).
QString sourceExtensionOf(const QString& path);

}  // namespace ferrowind
