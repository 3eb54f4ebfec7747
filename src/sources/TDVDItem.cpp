/*
 * Estimates an output's size from its length and its sound and picture rates, and words sizes in
 * decimal megabytes or gigabytes. Rates are in bits per second; a rate of -1 keeps the source's
 * and is replaced by an estimate before the sum is made.
 */
#include "sources/TDVDItem.h"

#include "common/Rounding.h"

#include <algorithm>

namespace ferrowind {

namespace {

// What an output that keeps the source's sound rate writes per second: PCM
// (WAV) its samples at 16 bits, a lossless packer about 60 % of that, any
// other the source's rate.
double keptAudioRate(const TDVDItem& item) {
  const QString suffix = item.Extension.toLower();
  const bool pcm = suffix == QLatin1String(".wav");
  const bool lossless = suffix == QLatin1String(".flac") ||
                        (suffix == QLatin1String(".m4a") && item.AudioEncoder.contains(QLatin1String("ALAC"), Qt::CaseInsensitive));
  if (!pcm && !lossless) return double(item.SourceAudioBitrate);
  // A value of 0 or -1 means no rate or channel count of its own, so the source's applies.
  const double sampleRate = double(item.SampleRate > 0 ? item.SampleRate : item.SourceSampleRate);
  const double channels = double(item.ChannelCount > 0 ? item.ChannelCount : item.SourceChannels);
  // At least one channel is assumed, so an unknown count does not make the rate zero. 48,000 Hz in
  // stereo gives 1,536,000 bit/s for WAV and 921,600 for FLAC.
  const double pcmRate = sampleRate * std::max(1.0, channels) * 16.0;
  return pcm ? pcmRate : 0.6 * pcmRate;
}

QString megabytesText(double megabytes) {
  if (megabytes >= 1000.0) return QString::number(megabytes / 1000.0, 'f', 1) + QStringLiteral(" GB");
  return QString::number(megabytes, 'f', 1) + QStringLiteral(" MB");
}

}  // namespace

QString writtenSizeText(int64_t bytes) { return megabytesText(double(std::max<int64_t>(bytes, 0)) / 1e6); }

QString estimatedSizeText(const TDVDItem& item, SourceKind kind) {
  const double audioRate = item.AudioBitrate == -1 ? keptAudioRate(item) : double(item.AudioBitrate);
  double videoRate = double(item.VideoBitrate);
  // Tested first, so that a sound file counts no picture even when the row has a video bit rate
  // set.
  if (item.isSoundOnly()) {
    videoRate = 0;
  } else if (item.VideoBitrate == -1) {
    if (kind == SourceKind::File) {
      videoRate = double(item.SourceBitrate);
    } else if (item.VideoEncoder == QLatin1String("H264") || item.VideoEncoder == QLatin1String("AVC1")) {
      // For a DVD title these encoders get a flat 3 Mbit/s; others get 80 % of the source's rate.
      videoRate = 3000000.0;
    } else {
      videoRate = roundHalfEven(0.8 * double(item.SourceBitrate));
    }
  }
  // Sound at 128,000 and picture at 3,000,000 bit/s make 16 + 375 = 391 kB/s; 60 seconds of that
  // is 23.46 MB, shown as "23.5 MB".
  const double kilobytesPerSecond = audioRate / 1000.0 / 8.0 + videoRate / 1000.0 / 8.0;
  const double megabytes = double(item.DurationMicros) / 1000000.0 * kilobytesPerSecond / 1000.0;
  return megabytesText(megabytes);
}

}  // namespace ferrowind
