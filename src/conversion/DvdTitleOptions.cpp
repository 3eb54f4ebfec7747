/*
 * Derives the extra options an item needs when it comes from a DVD title: subtitle palettes and
 * canvas, the exact frame rate and the chapter marks. A TitleNumber of 0 or less makes each
 * item-based function give its empty result or change nothing. The functions for kept subpictures
 * share one test, rewritesSubpictures, so palette, canvas and track codec agree.
 */
#include "conversion/DvdTitleOptions.h"

#include "conversion/RateText.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdTitleItem.h"
#include "sources/TDVDItem.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ferrowind {

namespace {

// Drops the top byte and pads to six hex digits, so 0x10FF is written "0010ff".
QString paletteText(const TDVDTitleInfo& info) {
  QStringList colours;
  for (const uint32_t rgb : info.Palette) colours << QStringLiteral("%1").arg(rgb & 0xffffff, 6, 16, QChar(u'0'));
  return colours.join(u',');
}

bool rewritesSubpictures(const TDVDItem& item) {
  return item.TitleNumber > 0 && !item.SubtitleTracks.empty() && item.TitleInfo.PaletteKnown;
}

}  // namespace

// Covers the single subtitle chosen by SubtitleId, whereas the kept-subpicture functions go by
// SubtitleTracks.
QString dvdSubtitlePalette(const TDVDItem& item) {
  if (item.TitleNumber <= 0 || item.SubtitleId <= 0 || !item.TitleInfo.PaletteKnown) return {};
  return paletteText(item.TitleInfo);
}

QString dvdKeptSubpictureCanvas(const TDVDItem& item) {
  if (!rewritesSubpictures(item)) return {};
  // The decoder draws each subpicture on a canvas the encoder needs; the
  // program stream names no size for it.
  const int width = item.TitleInfo.VideoWidth > 0 ? item.TitleInfo.VideoWidth : 720;
  const int height = item.TitleInfo.VideoHeight > 0 ? item.TitleInfo.VideoHeight : 576;
  return QStringLiteral("%1x%2").arg(width).arg(height);
}

QString dvdKeptSubpicturePalette(const TDVDItem& item) {
  return rewritesSubpictures(item) ? paletteText(item.TitleInfo) : QString();
}

bool dvdKeepsForcedSubpicturesOnly(const TDVDItem& item) { return rewritesSubpictures(item) && item.ForcedSubtitlesOnly; }

void keepSubpicturesWithPalette(const TDVDItem& item, TOutputOptions& output) {
  if (!rewritesSubpictures(item)) return;
  for (OutputTrack& track : output.Tracks) {
    // Only copied subtitle tracks change. A second call finds no "copy" left among them and does
    // nothing.
    if (track.kind != OutputTrack::Kind::Subtitle || track.codec != QLatin1String("copy")) continue;
    track.codec = QStringLiteral("dvdsub");
    track.palette = paletteText(item.TitleInfo);
  }
}

QString exactTitleRateText(const TDVDItem& item) {
  if (item.TitleNumber <= 0 || item.FrameRate > 0) return {};
  const double rate = item.SourceFrameRate;
  // The tolerance accepts rounded values such as 29.97 and 23.976 but not 30 or 24, which lie
  // about 0.03 and 0.024 away.
  const bool ntscFamily = std::abs(rate - 30000.0 / 1001) < 0.01 || std::abs(rate - 24000.0 / 1001) < 0.01;
  return ntscFamily ? exactRateText(rate) : QString();
}

bool suffixKeepsChapters(const QString& suffix) {
  static const QStringList kSuffixes{".mp4", ".m4v", ".mov", ".mkv"};
  return kSuffixes.contains(suffix.toLower());
}

std::vector<ChapterMark> titleChapterMarks(const TDVDItem& item) {
  std::vector<ChapterMark> marks;
  if (item.TitleNumber <= 0 || item.TitleInfo.ChapterCount < 1) return marks;
  ChapterRange range;
  if (!chapterRangeOf(item, &range, nullptr)) return marks;
  // An opened title moves the first chapter, and with it the zero point of the marks, but stays
  // inside the range.
  if (item.OpenedTitle) range.from = std::clamp(item.OpenedTitle->fromChapter, range.from, range.to);
  const int64_t origin = chapterStartMicros(item.TitleInfo, range.from) + std::max<int64_t>(0, item.TrimStart);
  // Without an end after the start, the length is unlimited.
  const int64_t length = item.TrimEnd > item.TrimStart ? item.TrimEnd - item.TrimStart : INT64_MAX;
  for (int chapter = range.from; chapter <= range.to; ++chapter) {
    const int64_t end = chapterStartMicros(item.TitleInfo, chapter + 1) - origin;
    if (end <= 0) continue;  // the trim starts after this chapter
    // With chapters at 0, 300 and 600 s and a trim start of 400 s, chapter 1 is skipped, chapter 2
    // starts at 0 and chapter 3 at 200 s. Chapters keep their own numbers.
    const int64_t start = std::max<int64_t>(0, chapterStartMicros(item.TitleInfo, chapter) - origin);
    if (start >= length) break;
    marks.push_back(ChapterMark{start, QStringLiteral("Chapter %1").arg(chapter)});
  }
  return marks;
}

}  // namespace ferrowind
