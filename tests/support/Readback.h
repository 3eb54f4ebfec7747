#pragma once

#include "support/TestMedia.h"

#include <QStringList>

#include <algorithm>

namespace testmedia {

// What tells two conversions of one source apart, as ffprobe reads the file:
// every picture's time (in order), the sound's length, the picture's codec.
struct Readback {
  QStringList pictureTimes;
  double soundSeconds = 0;
  QString videoCodec;
};

inline Readback readBack(const QString& file) {
  Readback result;
  QString out;
  runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time", "-of",
                         "csv=p=0", file},
             &out);
  result.pictureTimes = out.split('\n', Qt::SkipEmptyParts);
  std::sort(result.pictureTimes.begin(), result.pictureTimes.end(),
            [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
  runProgram("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries", "stream=duration", "-of",
                         "csv=p=0", file},
             &out);
  result.soundSeconds = out.trimmed().toDouble();
  runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name", "-of",
                         "csv=p=0", file},
             &out);
  result.videoCodec = out.trimmed();
  return result;
}

}  // namespace testmedia
