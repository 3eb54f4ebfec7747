#pragma once

#include <QString>
#include <cstdint>

namespace ferrowind {

// Values read out of the prober's information text, at the places where the
// adding of files reads them.

// The 12 characters that start 10 after "Duration:" ("00:00:05.000"); empty
// when the marker is missing.
QString probeDurationField(const QString& infoText);

// A duration field of one picture's length: a still picture or nothing usable.
bool isStillPictureDuration(const QString& durationField);

// The text after "File Size:" up to the next carriage return (looking at most
// 51 characters ahead), upper case.
QString probeFileSizeField(const QString& infoText);

// The source bit rate in kb/s: the number after "bitrate: " (0 when it is not
// a number, as "N/A"), replaced by the video stream's own rate when that lies
// strictly between 1000 and 5,000,000 bit/s.
int64_t probeBitrateKbps(const QString& infoText, int64_t videoStreamBitRate);

// Stream 0's display aspect ratio as text; "-1" becomes "0", and "0" then
// becomes width / height (stays "0" when the height is not known).
QString sourceAspectText(double displayAspect, int width, int height);

// "clip.avi" as the third item gives "clip_avi_Output_3".
QString outputBaseNameFor(const QString& path, int itemsBefore);

// The file's extension in upper case without its dot ("" when it has none).
QString sourceExtensionOf(const QString& path);

}  // namespace ferrowind
