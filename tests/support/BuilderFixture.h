#pragma once

#include "conversion/OptionBuilder.h"
#include "sources/TDVDItem.h"

#include <QMap>
#include <QPair>

namespace buildertest {

// A 640x480 MPEG-4/MP3 AVI file item at 25 fps whose profile keeps every
// source value: each case changes only what it is about.
inline ferrowind::TDVDItem keepEverythingItem() {
  ferrowind::TDVDItem item;
  item.TitleInfo.AspectCode = DVD_ASPECT_UNKNOWN;
  item.SourcePath = QStringLiteral("/in/clip.avi");
  item.SourceExtension = QStringLiteral("AVI");
  item.SourceWidth = 640;
  item.SourceHeight = 480;
  item.SourceBitrate = 1000000;
  item.SourceFrameRate = 25;
  item.SourceSampleRate = 44100;
  item.SourceAudioBitrate = 128000;
  item.SourceChannels = 2;
  item.SourceAspectText = QStringLiteral("1.33333333333333");
  item.SourceVideoCodec = QStringLiteral("mpeg4");
  item.SourceAudioCodec = QStringLiteral("mp3");
  item.Extension = QStringLiteral(".avi");
  item.OutputWidth = -1;
  item.OutputHeight = -1;
  item.AspectText = QStringLiteral("Auto");
  item.VideoBitrate = -1;
  item.FrameRate = -1;
  item.SampleRate = -1;
  item.AudioBitrate = -1;
  item.ChannelCount = -1;
  item.AudioEncoder = QStringLiteral("Smart Fit");
  item.VideoEncoder = QStringLiteral("Smart Fit");
  item.Volume = -1;
  item.TrimStart = 0;
  item.TrimEnd = 2000000;
  item.DurationMicros = 2000000;
  item.OutputFileName = QStringLiteral("clip_avi_Output_1");
  return item;
}

// Answers from a table, for facts the machine's FFmpeg cannot be made to give
// (an encoder it lacks, a format it does not know).
class TableLookup final : public ferrowind::EncoderLookup {
public:
  QMap<QPair<QString, int>, QString> defaults;
  QStringList encoders;
  QString defaultEncoder(const QString& fileName, ferrowind::StreamKind kind) const override {
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return defaults.value({fileName.mid(dot), int(kind)});
  }
  bool hasEncoder(const QString& name) const override { return encoders.contains(name); }
  // Every encoder it knows takes yuv420p.
  QString eightBitPictureFormat(const QString& name) const override {
    return encoders.contains(name) ? QStringLiteral("yuv420p") : QString();
  }
};

}  // namespace buildertest
