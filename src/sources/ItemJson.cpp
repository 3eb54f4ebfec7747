#include "sources/ItemJson.h"

#include <QJsonArray>

namespace ferrowind {

namespace {

QJsonObject titleInfoToJson(const TDVDTitleInfo& info) {
  QJsonObject json;
  json.insert(QStringLiteral("TitleSeconds"), info.TitleSeconds);
  json.insert(QStringLiteral("VideoWidth"), qint64(info.VideoWidth));
  json.insert(QStringLiteral("VideoHeight"), qint64(info.VideoHeight));
  json.insert(QStringLiteral("AspectCode"), qint64(info.AspectCode));
  json.insert(QStringLiteral("AudioStreamCount"), qint64(info.AudioStreamCount));
  json.insert(QStringLiteral("SubtitleStreamCount"), qint64(info.SubtitleStreamCount));
  json.insert(QStringLiteral("ChapterCount"), qint64(info.ChapterCount));
  return json;
}

}  // namespace

QJsonObject itemToJson(const TDVDItem& item) {
  // QJsonObject sorts its keys; the fields are listed here in record order so
  // that a reader of this file can check them against the record.
  QJsonObject json;
  auto put = [&json](const char* name, const QJsonValue& value) {
    json.insert(QLatin1String(name), value);
  };
  put("TitleInfo", titleInfoToJson(item.TitleInfo));
  put("FromChapter", item.FromChapter);
  put("ToChapter", item.ToChapter);
  put("AudioId", item.AudioId);
  put("SubtitleId", item.SubtitleId);
  put("AudioChannels", item.AudioChannels);
  put("Deinterlace", item.Deinterlace);
  put("TitleNumber", item.TitleNumber);
  put("DurationText", item.DurationText);
  put("OutputBaseName", item.OutputBaseName);
  put("Checked", item.Checked);
  put("AudioTrackChoice", item.AudioTrackChoice);
  put("SubtitleChoice", item.SubtitleChoice);
  put("SourcePath", item.SourcePath);
  put("FileSizeText", item.FileSizeText);
  put("ProfileName", item.ProfileName);
  put("EstimatedSizeText", item.EstimatedSizeText);
  put("StatusText", item.StatusText);
  put("OutputFileName", item.OutputFileName);
  put("DurationMicros", qint64(item.DurationMicros));
  put("ProfileIndex", item.ProfileIndex);
  put("SourceWidth", item.SourceWidth);
  put("SourceHeight", item.SourceHeight);
  put("Extension", item.Extension);
  put("OutputWidth", item.OutputWidth);
  put("OutputHeight", item.OutputHeight);
  put("AspectText", item.AspectText);
  put("ProgressPercent", item.ProgressPercent);
  put("PositionMicros", qint64(item.PositionMicros));
  put("TotalMicros", qint64(item.TotalMicros));
  put("ElapsedMicros", qint64(item.ElapsedMicros));
  put("ProgressText", item.ProgressText);
  put("SourceExtension", item.SourceExtension);
  put("SourceBitrate", qint64(item.SourceBitrate));
  put("SourceFrameRate", item.SourceFrameRate);
  put("SourceSampleRate", qint64(item.SourceSampleRate));
  put("SourceAudioBitrate", qint64(item.SourceAudioBitrate));
  put("SourceChannels", item.SourceChannels);
  put("SourceAspectText", item.SourceAspectText);
  put("SourceAudioCodec", item.SourceAudioCodec);
  put("SourceVideoCodec", item.SourceVideoCodec);
  put("VideoBitrate", qint64(item.VideoBitrate));
  put("FrameRate", item.FrameRate);
  put("SampleRate", qint64(item.SampleRate));
  put("AudioBitrate", qint64(item.AudioBitrate));
  put("ChannelCount", item.ChannelCount);
  put("AudioEncoder", item.AudioEncoder);
  put("VideoEncoder", item.VideoEncoder);
  put("Volume", item.Volume);
  put("HasEffects", item.HasEffects);
  put("Brightness", item.Brightness);
  put("Mosaic", item.Mosaic);
  put("Contrast", item.Contrast);
  put("Saturation", item.Saturation);
  put("Blur", item.Blur);
  put("Sharpen", item.Sharpen);
  put("Emboss", item.Emboss);
  put("Noise", item.Noise);
  put("OldFilm", item.OldFilm);
  put("Red", item.Red);
  put("Green", item.Green);
  put("Blue", item.Blue);
  put("TrimStart", qint64(item.TrimStart));
  put("TrimEnd", qint64(item.TrimEnd));
  put("CropEnabled", item.CropEnabled);
  put("CropSavedLeft", item.CropSavedLeft);
  put("CropSavedRight", item.CropSavedRight);
  put("CropSavedTop", item.CropSavedTop);
  put("CropSavedBottom", item.CropSavedBottom);
  put("CropViewLeft", item.CropViewLeft);
  put("CropViewRight", item.CropViewRight);
  put("CropViewTop", item.CropViewTop);
  put("CropViewBottom", item.CropViewBottom);
  put("CropScaleX", item.CropScaleX);
  put("CropScaleY", item.CropScaleY);
  put("CropLeft", item.CropLeft);
  put("CropRight", item.CropRight);
  put("CropTop", item.CropTop);
  put("CropBottom", item.CropBottom);
  return json;
}

}  // namespace ferrowind
