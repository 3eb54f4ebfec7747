#include "sources/TDVDItem.h"

#include "common/Rounding.h"

namespace ferrowind {

QString estimatedSizeText(const TDVDItem& item, SourceKind kind) {
  const double audioRate = double(item.AudioBitrate == -1 ? item.SourceAudioBitrate : item.AudioBitrate);
  double videoRate = double(item.VideoBitrate);
  if (item.isSoundOnly()) {
    videoRate = 0;
  } else if (item.VideoBitrate == -1) {
    if (kind == SourceKind::File) {
      videoRate = double(item.SourceBitrate);
    } else if (item.VideoEncoder == QLatin1String("H264") || item.VideoEncoder == QLatin1String("AVC1")) {
      videoRate = 3000000.0;
    } else {
      videoRate = roundHalfEven(0.8 * double(item.SourceBitrate));
    }
  }
  const double kilobytesPerSecond = audioRate / 1000.0 / 8.0 + videoRate / 1000.0 / 8.0;
  const double megabytes = double(item.DurationMicros) / 1000000.0 * kilobytesPerSecond / 1000.0;
  if (megabytes >= 1000.0) return QString::number(megabytes / 1000.0, 'f', 1) + QStringLiteral(" GB");
  return QString::number(megabytes, 'f', 1) + QStringLiteral(" MB");
}

}  // namespace ferrowind
