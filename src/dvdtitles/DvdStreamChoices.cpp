/*
 * Builds the texts of a title's audio and subtitle lists, and turns a picked list entry back into
 * the stream id stored in the item. Both directions share one numbering: entry 0 is no stream and
 * entry k is stream k - 1 of the title's table. Stream counts are bounded to the table sizes
 * before they are used as loop limits or index checks. Before a run, the chosen ids can also be
 * checked against those the demuxer has seen, and absent ones are cleared in a copy of the input.
 */
#include "dvdtitles/DvdStreamChoices.h"

#include "dvdtitles/DvdInputText.h"
#include "sources/TDVDItem.h"

#include <QtGlobal>

#include <algorithm>

namespace ferrowind {
namespace {

QString languageShown(const char (&field)[64]) {
  const QString language = QString::fromLatin1(field, int(qstrnlen(field, sizeof field)));
  return language == QLatin1String("???") || language.isEmpty() ? QStringLiteral("Unknown") : language;
}

// The list is empty only when the title has no streams; "Disable" would then be the sole entry, so
// "N/A" replaces it. Otherwise the prepended entry shifts stream i to entry i + 1, which the
// choose functions undo.
QStringList withDisable(QStringList entries) {
  if (entries.isEmpty()) return {QStringLiteral("N/A")};
  entries.prepend(QStringLiteral("Disable"));
  return entries;
}

int audioCount(const TDVDTitleInfo& info) { return qBound(0, info.AudioStreamCount, DVD_MAX_AUDIO_STREAMS); }
int subtitleCount(const TDVDTitleInfo& info) {
  return qBound(0, info.SubtitleStreamCount, DVD_MAX_SUBTITLE_STREAMS);
}

}  // namespace

QString audioFormatText(int streamId) {
  if (streamId >= 0x88 && streamId <= 0x8F) return QStringLiteral("DTS");
  if (streamId >= 0xA0 && streamId <= 0xA7) return QStringLiteral("LPCM");
  if (streamId >= 0xC0 && streamId <= 0xDF) return QStringLiteral("MPEG");
  return QStringLiteral("AC-3");
}

// From six channels on, one is counted as the low-frequency channel: 6 gives "5.1" and 8 gives
// "7.1", while 5 gives "5.0". A count of 0 or less is shown as "1.0".
QString channelLayoutText(int channels) {
  if (channels >= 6) return QStringLiteral("%1.1").arg(channels - 1);
  return QStringLiteral("%1.0").arg(std::max(channels, 1));
}

QStringList subtitleEntries(const TDVDTitleInfo& info) {
  QStringList languages;
  for (int i = 0; i < subtitleCount(info); ++i) languages << languageShown(info.SubtitleStreams[i].Language);
  QStringList entries;
  for (int i = 0; i < languages.size(); ++i) {
    // The number is the place in the whole table, not among streams of the same language: en, fr,
    // en gives "en #1", "fr", "en #3". This is why the languages are all collected before any
    // entry is made.
    entries << (languages.count(languages[i]) > 1 ? QStringLiteral("%1 #%2").arg(languages[i]).arg(i + 1)
                                                 : languages[i]);
  }
  return withDisable(entries);
}

QStringList audioEntries(const TDVDTitleInfo& info) {
  QStringList entries;
  for (int i = 0; i < audioCount(info); ++i) {
    const TDVDAudioStream& stream = info.AudioStreams[i];
    // The three texts are filled in by one call, so a percent sign within the language text is not
    // taken for a place marker.
    entries << QStringLiteral("%1 %2 %3")
                   .arg(languageShown(stream.Language), audioFormatText(stream.StreamId),
                        channelLayoutText(stream.Channels));
  }
  return withDisable(entries);
}

int deliveredChannels(int streamChannels) { return streamChannels < 3 ? streamChannels : 2; }

// The entry is stored as given, but an entry outside the table gives id 0, which means no
// subtitle.
void chooseSubtitle(TDVDItem& item, int entry) {
  item.SubtitleChoice = entry;
  const int stream = entry - 1;
  item.SubtitleId = stream >= 0 && stream < subtitleCount(item.TitleInfo)
                        ? item.TitleInfo.SubtitleStreams[stream].StreamId
                        : 0;
}

// Reads the stream table in the item's TitleInfo, so that must be filled in before the first call.
void chooseAudio(TDVDItem& item, int entry) {
  item.AudioTrackChoice = entry;
  const int stream = entry - 1;
  if (stream >= 0 && stream < audioCount(item.TitleInfo)) {
    item.AudioId = item.TitleInfo.AudioStreams[stream].StreamId;
    item.AudioChannels = deliveredChannels(item.TitleInfo.AudioStreams[stream].Channels);
  } else {
    // "Disable": the title converts without sound.
    item.AudioId = 0;
    item.AudioChannels = 0;
  }
}

DvdInput withoutAbsentStreams(const DvdInput& input, const TDVDTitleInfo& info, const std::vector<int>& demuxerIds,
                              QStringList* notes) {
  DvdInput result = input;
  if (demuxerIds.empty()) return result;
  // The demuxer numbers streams in its own way, so the disc's id is converted before the search.
  const auto carried = [&](int streamId) {
    return std::find(demuxerIds.begin(), demuxerIds.end(), demuxerStreamId(streamId)) != demuxerIds.end();
  };
  // Stream position p has its text at entry p + 1, after "Disable". Position -1, for an id that is
  // not in the table, gives an empty text.
  const auto entryOf = [](const QStringList& entries, int position) {
    return position >= 0 && position + 1 < entries.size() ? entries[position + 1] : QString();
  };
  if (result.audioId > 0 && !carried(result.audioId)) {
    int position = -1;
    for (int i = 0; i < audioCount(info); ++i) {
      if (info.AudioStreams[i].StreamId == result.audioId) position = i;
    }
    // The caller may pass null to get no notes; the stream is left out all the same.
    if (notes) {
      *notes << QStringLiteral("Title %1: the sound \"%2\" is not in the title; it is converted without sound.")
                    .arg(input.title).arg(entryOf(audioEntries(info), position));
    }
    // The id and the channel count are cleared together, as chooseAudio does for "Disable".
    result.audioId = 0;
    result.audioChannels = 0;
  }
  if (result.subtitleId > 0 && !carried(result.subtitleId)) {
    int position = -1;
    for (int i = 0; i < subtitleCount(info); ++i) {
      if (info.SubtitleStreams[i].StreamId == result.subtitleId) position = i;
    }
    if (notes) {
      *notes << QStringLiteral("Title %1: the subtitle \"%2\" is not in the title; it is converted without "
                               "subtitles.")
                    .arg(input.title).arg(entryOf(subtitleEntries(info), position));
    }
    result.subtitleId = 0;
  }
  return result;
}

}  // namespace ferrowind
