#include "dvdtitles/DvdTitleItem.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "common/TimeText.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "profiles/ProfileApply.h"
#include "sources/ProbeText.h"

#include <algorithm>

namespace ferrowind {
namespace {

constexpr int64_t kMaxSourceBitrate = 7500000;

QString sizeText(double megabytes) {
  if (megabytes < 1000.0) return QString::number(megabytes, 'f', 1) + QStringLiteral(" MB");
  return QString::number(megabytes / 1000.0, 'f', 1) + QStringLiteral(" GB");
}

}  // namespace

QString labelForNames(const QString& volumeLabel) {
  QString label = volumeLabel;
  for (QChar& c : label) {
    if (QStringView(u"/\\:*?\"<>|").contains(c)) c = u'_';
  }
  return label;
}

double longestTitleSeconds(const std::vector<TDVDTitleInfo>& titles) {
  double longest = 0;
  for (const TDVDTitleInfo& info : titles) longest = std::max(longest, info.TitleSeconds);
  return longest;
}

bool titleListed(const TDVDTitleInfo& info, double longestSeconds, DvdLoadMode mode) {
  return mode == DvdLoadMode::AllMovies || info.TitleSeconds == longestSeconds;
}

void fillTitleItem(TDVDItem& item, const TDVDTitleInfo& info, int titleIndex, const TitleItemSetup& setup) {
  item.TitleInfo = info;
  item.DvdSource = setup.source;
  item.Checked = info.TitleSeconds == setup.longestSeconds;
  item.DurationMicros = roundToInt64(info.TitleSeconds * 1000000.0);
  item.DurationText = formatTimeText(item.DurationMicros);
  if (setup.profile) applyProfileToNewItem(item, *setup.profile, setup.profileIndex);
  item.Volume = -1;
  item.ProgressPercent = 0;
  item.ProgressText.clear();
  item.TrimStart = 0;
  item.TrimEnd = item.DurationMicros;
  item.SourceWidth = info.VideoWidth;
  item.SourceHeight = info.VideoHeight;
  item.SourceExtension = QStringLiteral("DVD");
  item.StatusText = QStringLiteral("Ready");
  item.OutputBaseName = setup.labelForNames + QStringLiteral("_Title") + QString::number(titleIndex + 1);
  item.OutputFileName = item.OutputBaseName;
  item.TitleNumber = titleIndex + 1;
  item.FromChapter = 1;
  item.ToChapter = info.ChapterCount;
  item.SubtitleId = 0;
  item.SubtitleChoice = 0;
  item.Deinterlace = false;
  chooseAudio(item, 1);
}

void applyTitleProbe(TDVDItem& item, const TitleProbeValues& probe) {
  const int64_t streamRate = probe.videoStreamBitRate;
  int64_t kbps = probeBitrateKbps(probe.infoText, streamRate);
  if (kbps == 0) kbps = streamRate / 1000;
  item.SourceBitrate = std::min(kbps * 1000, kMaxSourceBitrate);
  item.SourceFrameRate = probe.frameRate;
  item.SourceSampleRate = probe.sampleRate;
  item.SourceChannels = probe.channels;
  item.SourceAudioBitrate = probe.channels <= 2 ? 128000 : 384000;
  item.SourceAspectText = probe.displayAspect > 0 ? numberToText(probe.displayAspect) : QStringLiteral("-1");
  const double kilobytesPerSecond = item.SourceAudioBitrate / 1000.0 / 8 + item.SourceBitrate / 1000.0 / 8;
  item.FileSizeText = sizeText(double(item.DurationMicros) / 1000000.0 * kilobytesPerSecond / 1000.0);
  item.EstimatedSizeText = estimatedSizeText(item, SourceKind::DvdTitle);
}

DvdInput titleProbeInput(const TDVDItem& item, const QString& source, int fromChapter) {
  DvdInput input = dvdInputOf(item, source, fromChapter);
  input.audioId = item.TitleInfo.AudioStreamCount > 0 ? item.TitleInfo.AudioStreams[0].StreamId : 0;
  input.subtitleId = 0;
  input.audioChannels = 2;
  input.deinterlace = false;
  return input;
}

}  // namespace ferrowind
