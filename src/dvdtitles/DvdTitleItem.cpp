/*
 * Decides which titles of a DVD are listed and fills an item for each from its description, its
 * profile and later its probe. The selection works on title indexes from 0, while title and
 * chapter numbers in the data count from 1. An item is first filled, which stores the title's
 * description in it; narrowing to chapters and applying the probe then read that stored copy.
 * Lengths are held in microseconds, and the size text comes from the item's current length and its
 * source bit rates.
 */
#include "dvdtitles/DvdTitleItem.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "common/TimeText.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "profiles/ProfileApply.h"
#include "sources/SourceRowValues.h"

#include <algorithm>
#include <cmath>

namespace ferrowind {
namespace {

constexpr int64_t kMaxSourceBitrate = 7500000;

QString sizeText(double megabytes) {
  if (megabytes < 1000.0) return QString::number(megabytes, 'f', 1) + QStringLiteral(" MB");
  return QString::number(megabytes / 1000.0, 'f', 1) + QStringLiteral(" GB");
}

}  // namespace

// Trimming comes first and the removal of dots last: "  .My:Disc " becomes ".My:Disc", then
// ".My_Disc", then "My_Disc". A label made only of spaces or dots ends up empty.
QString labelForNames(const QString& volumeLabel) {
  QString label = volumeLabel.trimmed();
  for (QChar& c : label) {
    if (QStringView(u"/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control) c = u'_';
  }
  // A name that begins with a dot would hide the output.
  while (label.startsWith(u'.')) label.remove(0, 1);
  return label;
}

double longestTitleSeconds(const std::vector<TDVDTitleInfo>& titles) {
  double longest = 0;
  for (const TDVDTitleInfo& info : titles) {
    // A title that plays just one other still counts as an ordinary title; from two on it is a
    // play all.
    if (info.PlaysTitleCount < 2) longest = std::max(longest, info.TitleSeconds);
  }
  return longest;
}

namespace {

constexpr double kEpisodeLengthSpread = 0.2;

// The titles the play alls play, or failing that those near the median
// length; never a copy of another title.
std::vector<bool> episodeTitles(const std::vector<TDVDTitleInfo>& titles, const std::vector<bool>& valid,
                                double minimumSeconds) {
  // Both vectors are read with the same index, so `valid` needs an entry for each title.
  const size_t count = titles.size();
  std::vector<bool> listed(count, false);
  bool played = false;
  for (size_t i = 0; i < count; ++i) {
    if (!valid[i]) continue;
    // The clamp keeps the loop inside the PlaysTitles array whatever count the description gives.
    const int plays = std::clamp<int>(titles[i].PlaysTitleCount, 0, DVD_MAX_PLAYS_TITLES);
    for (int k = 0; k < plays; ++k) {
      const int number = titles[i].PlaysTitles[k];
      // Title numbers count from 1, so number 3 marks index 2. Numbers outside the disc, or of
      // titles whose description was not read, are passed over and do not prevent the fallback to
      // the median.
      if (number >= 1 && size_t(number) <= count && valid[size_t(number - 1)]) {
        listed[size_t(number - 1)] = true;
        played = true;
      }
    }
  }
  if (!played) {
    std::vector<double> lengths;
    for (size_t i = 0; i < count; ++i) {
      if (valid[i] && titles[i].DuplicateOf == 0 && titles[i].TitleSeconds >= minimumSeconds) {
        lengths.push_back(titles[i].TitleSeconds);
      }
    }
    // The median of an even count reads two elements, which an empty list does not have.
    if (lengths.empty()) return listed;
    std::sort(lengths.begin(), lengths.end());
    const size_t half = lengths.size() / 2;
    // Lengths of 1200, 1300, 1400 and 5000 s give (1300 + 1400) / 2 = 1350 s. The allowed spread
    // is then 270 s, so titles from 1080 to 1620 s stay and the one of 5000 s drops out.
    const double median = lengths.size() % 2 ? lengths[half] : (lengths[half - 1] + lengths[half]) / 2;
    for (size_t i = 0; i < count; ++i) {
      listed[i] = valid[i] && titles[i].TitleSeconds >= minimumSeconds && titles[i].PlaysTitleCount < 2 &&
                  std::abs(titles[i].TitleSeconds - median) <= kEpisodeLengthSpread * median;
    }
  }
  // Runs after both ways of choosing, because a play all may itself name a title that is a copy.
  for (size_t i = 0; i < count; ++i) {
    if (titles[i].DuplicateOf != 0) listed[i] = false;
  }
  return listed;
}

}  // namespace

std::vector<bool> listedTitles(const std::vector<TDVDTitleInfo>& titles, const std::vector<bool>& valid,
                               DvdLoadMode mode, double minimumSeconds) {
  if (mode == DvdLoadMode::Episodes) return episodeTitles(titles, valid, minimumSeconds);
  // Only titles whose description was read may set the longest length; the values of the others
  // must not count.
  std::vector<TDVDTitleInfo> described;
  for (size_t i = 0; i < titles.size(); ++i) {
    if (valid[i]) described.push_back(titles[i]);
  }
  const double longest = longestTitleSeconds(described);
  std::vector<bool> listed(titles.size(), false);
  for (size_t i = 0; i < titles.size(); ++i) {
    if (!valid[i]) continue;
    // Exact comparison of doubles works here because `longest` is one of these same values, copied
    // without arithmetic. If all readable titles are play alls, the main movie mode lists nothing.
    listed[i] = mode == DvdLoadMode::MainMovie ? titles[i].TitleSeconds == longest && titles[i].PlaysTitleCount < 2
                                               : titles[i].TitleSeconds >= minimumSeconds;
  }
  return listed;
}

// The order matters: the description is stored first because chooseAudio reads it, and the profile
// is applied before the fixed starting values, so that volume, trim, angle and the rest replace
// whatever the profile may have put there.
void fillTitleItem(TDVDItem& item, const TDVDTitleInfo& info, int titleIndex, const TitleItemSetup& setup) {
  item.TitleInfo = info;
  item.DvdSource = setup.source;
  // The comparison is exact, so longestSeconds must be taken unrounded from the same descriptions.
  item.Checked = info.TitleSeconds == setup.longestSeconds;
  item.DurationMicros = roundToInt64(info.TitleSeconds * 1000000.0);
  item.DurationText = titleDurationText(item.DurationMicros);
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
  // A disc without a name gives "Title1", never a bare leading "_".
  const QString title = QStringLiteral("Title") + QString::number(titleIndex + 1);
  item.OutputBaseName = setup.labelForNames.isEmpty() ? title : setup.labelForNames + u'_' + title;
  item.OutputFileName = item.OutputBaseName;
  item.TitleNumber = titleIndex + 1;
  item.FromChapter = 1;
  item.ToChapter = info.ChapterCount;
  item.SubtitleId = 0;
  item.SubtitleChoice = 0;
  item.Deinterlace = false;
  item.Angle = 1;
  item.ForcedSubtitlesOnly = false;
  // Entry 1 is the first stream. A title without sound gets audio id 0 and no channels from the
  // same call.
  chooseAudio(item, 1);
}

// Half a second is added before the whole-number division: 29,967,000 becomes 30,467,000, then 30,
// then 30,000,000.
QString titleDurationText(int64_t durationMicros) {
  return formatTimeText((durationMicros + 500000) / 1000000 * 1000000);
}

int64_t chapterStartMicros(const TDVDTitleInfo& info, int chapter) {
  const int64_t length = roundToInt64(info.TitleSeconds * 1000000.0);
  const int count = std::max(info.ChapterCount, 0);
  if (chapter <= 1) return 0;
  // Chapter 1 has been answered already, so a title without chapters still has a start of 0, and
  // its length as the start of chapter 2.
  if (chapter > count) return length;
  const int known = std::min(count, DVD_MAX_CHAPTER_STARTS);
  // The start is widened to 64 bits before the multiplication, since a 32-bit product would
  // overflow past about 35 minutes. It is also held to the title's length.
  if (chapter <= known) return std::min<int64_t>(int64_t(info.ChapterStartMillis[chapter - 1]) * 1000, length);
  const int64_t lastKnown = int64_t(info.ChapterStartMillis[known - 1]) * 1000;
  // With starts known for 4 of 6 chapters, the fourth at 400 s and a length of 700 s, the rest
  // splits into 3 parts: chapter 5 begins at 400 + 300 * 1 / 3 = 500 s and chapter 6 at 600 s.
  return lastKnown + (length - lastKnown) * (chapter - known) / (count - known + 1);
}

void applyChapterRange(TDVDItem& item, int fromChapter, int toChapter) {
  item.FromChapter = fromChapter;
  item.ToChapter = toChapter;
  // The range ends where the chapter after the last one begins, which for the title's final
  // chapter is its full length. A reversed range gives 0, not a negative length. TitleInfo keeps
  // the whole title, so a later call can widen the range again.
  item.DurationMicros = std::max<int64_t>(
      0, chapterStartMicros(item.TitleInfo, toChapter + 1) - chapterStartMicros(item.TitleInfo, fromChapter));
  item.DurationText = titleDurationText(item.DurationMicros);
  item.TrimStart = 0;
  item.TrimEnd = item.DurationMicros;
}

// Call this once the item has its description and length, since the fallback rate and the size
// texts are worked out from them.
void applyTitleProbe(TDVDItem& item, const TitleProbeValues& probe) {
  const int64_t streamRate = probe.videoStreamBitRate;
  int64_t kbps = sourceBitrateKbps(probe.bitRate, streamRate);
  // Without a plausible stream rate the whole title's rate counts. The
  // prober's divides the bytes it sees by the time its timestamps span, which
  // cells played out of order or twice make wrong; the cells the title plays
  // over its length give it exactly.
  const TDVDTitleInfo& info = item.TitleInfo;
  const bool streamRatePlausible = streamRate > 1000 && streamRate < 5000000;
  if (!streamRatePlausible && info.PlayedBlocks > 0 && info.TitleSeconds > 0) {
    // A block holds 2048 bytes of 8 bits: 2,000,000 blocks over 6000 s give about 5461 kbit/s.
    kbps = roundToInt64(double(info.PlayedBlocks) * 2048 * 8 / info.TitleSeconds / 1000);
  }
  if (kbps == 0) kbps = streamRate / 1000;
  item.SourceBitrate = std::min(kbps * 1000, kMaxSourceBitrate);
  item.SourceFrameRate = probe.frameRate;
  item.SourceSampleRate = probe.sampleRate;
  item.SourceChannels = probe.channels;
  item.SourceAudioBitrate = probe.channels <= 2 ? 128000 : 384000;
  item.SourceAspectText = probe.displayAspect > 0 ? numberToText(probe.displayAspect) : QStringLiteral("-1");
  const double kilobytesPerSecond = item.SourceAudioBitrate / 1000.0 / 8 + item.SourceBitrate / 1000.0 / 8;
  // At 5,461,000 and 128,000 bits per second the sum is 682.6 + 16 = 698.6 kilobytes per second;
  // over 6000 s that is about 4192 MB, shown as "4.2 GB". The item's current length is used, so a
  // chapter range gives the size of that range.
  item.FileSizeText = sizeText(double(item.DurationMicros) / 1000000.0 * kilobytesPerSecond / 1000.0);
  item.EstimatedSizeText = estimatedSizeText(item, SourceKind::DvdTitle);
}

// The item's own choices are overridden only in the returned input; the item stays as it is.
DvdInput titleProbeInput(const TDVDItem& item, const QString& source, int fromChapter) {
  DvdInput input = dvdInputOf(item, source, fromChapter);
  input.audioId = item.TitleInfo.AudioStreamCount > 0 ? item.TitleInfo.AudioStreams[0].StreamId : 0;
  input.subtitleId = 0;
  input.audioChannels = 2;
  input.deinterlace = false;
  return input;
}

}  // namespace ferrowind
