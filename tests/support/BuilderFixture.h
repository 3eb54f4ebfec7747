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

// The answers this FFmpeg gives for the formats and encoders the builder's
// cases touch, so the builder is tested without linking FFmpeg. The real
// look-up is held to these answers in the transcoder's suite.
class FakeEncoderLookup final : public ferrowind::EncoderLookup {
public:
  QString defaultEncoder(const QString& fileName, ferrowind::StreamKind kind) const override {
    static const QMap<QString, QPair<QString, QString>> defaults = {
        // suffix: video, audio
        {".3gp", {"h263", ""}},         {".avi", {"mpeg4", "libmp3lame"}}, {".dv", {"dvvideo", "pcm_s16le"}},
        {".dvd", {"mpeg2video", "mp2"}}, {".flv", {"flv", "libmp3lame"}},  {".h264", {"libx264", ""}},
        {".m4v", {"libx264", "aac"}},    {".mkv", {"libx264", "libvorbis"}}, {".mov", {"libx264", "aac"}},
        {".mp3", {"png", "libmp3lame"}}, {".mp4", {"libx264", "aac"}},     {".ogg", {"libtheora", "libvorbis"}},
        {".psp", {"libx264", "aac"}},    {".vob", {"mpeg2video", "mp2"}},  {".webm", {"libvpx-vp9", "libopus"}},
        {".wma", {"msmpeg4", "wmav2"}},  {".wmv", {"msmpeg4", "wmav2"}},
    };
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const auto found = defaults.value(dot < 0 ? QString() : fileName.mid(dot));
    return kind == ferrowind::StreamKind::Video ? found.first : found.second;
  }
  // The optional encoders the builder prefers when present (libfaac) are not here.
  bool hasEncoder(const QString& name) const override {
    return kPlanarVideo.contains(name) || kAudio.contains(name) || name == QLatin1String("png");
  }
  QString eightBitPictureFormat(const QString& name) const override {
    return kPlanarVideo.contains(name) ? QStringLiteral("yuv420p") : QString();
  }
  ferrowind::FrameSize pictureSizeStep(const QString& name) const override {
    return kPlanarVideo.contains(name) ? ferrowind::FrameSize{2, 2} : ferrowind::FrameSize{1, 1};
  }

  // Video encoders writing 4:2:0 pictures.
  inline static const QStringList kPlanarVideo = {
      "dvvideo", "flv", "h263", "libtheora", "libvpx", "libvpx-vp9", "libx264", "libx265", "libxvid",
      "mpeg1video", "mpeg2video", "mpeg4", "msmpeg4", "wmv2"};
  inline static const QStringList kAudio = {"aac", "ac3", "libmp3lame", "libopus", "libvorbis", "mp2",
                                            "pcm_s16le", "wmav2"};
};

}  // namespace buildertest
