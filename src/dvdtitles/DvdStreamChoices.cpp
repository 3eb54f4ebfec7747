/*
 * Builds the stream lists shown for a title and turns a picked entry back into the item's stream
 * fields. Both directions rest on withDisable putting one entry in front: entry k stands for
 * stream k - 1. They also share the same clamped counts, so a list and a choice agree on which
 * streams exist.
 */
#include "dvdtitles/DvdStreamChoices.h"

#include "sources/TDVDItem.h"

#include <QtGlobal>

namespace ferrowind {
namespace {

// The bounded length keeps a field without a closing null from being read past its 64 bytes.
QString languageShown(const char (&field)[64]) {
  const QString language = QString::fromLatin1(field, int(qstrnlen(field, sizeof field)));
  return language == QLatin1String("???") ? QStringLiteral("Unknow") : language;
}

// Language "en" with stream 128 gives "en[0x80]".
QString entryText(const char (&language)[64], int streamId) {
  return QStringLiteral("%1[0x%2]").arg(languageShown(language), QString::number(streamId, 16).toUpper());
}

QStringList withDisable(QStringList entries) {
  if (entries.isEmpty()) return {QStringLiteral("N/A")};
  entries.prepend(QStringLiteral("Disable"));
  return entries;
}

// Clamping keeps the loops and choices inside the stream tables: a negative count acts as 0, an
// oversized one as the maximum.
int audioCount(const TDVDTitleInfo& info) { return qBound(0, info.AudioStreamCount, DVD_MAX_AUDIO_STREAMS); }
int subtitleCount(const TDVDTitleInfo& info) {
  return qBound(0, info.SubtitleStreamCount, DVD_MAX_SUBTITLE_STREAMS);
}

}  // namespace

QStringList subtitleEntries(const TDVDTitleInfo& info) {
  QStringList entries;
  for (int i = 0; i < subtitleCount(info); ++i) {
    entries << entryText(info.SubtitleStreams[i].Language, info.SubtitleStreams[i].StreamId);
  }
  return withDisable(entries);
}

QStringList audioEntries(const TDVDTitleInfo& info) {
  QStringList entries;
  for (int i = 0; i < audioCount(info); ++i) {
    entries << entryText(info.AudioStreams[i].Language, info.AudioStreams[i].StreamId);
  }
  return withDisable(entries);
}

// 1 stays 1, 2 stays 2, and 6 becomes 2.
int deliveredChannels(int streamChannels) { return streamChannels < 3 ? streamChannels : 2; }

// The entry is stored as given, even when it names no stream. With two streams, entry 2 picks
// index 1 and entry 3 gives ID 0.
void chooseSubtitle(TDVDItem& item, int entry) {
  item.SubtitleChoice = entry;
  const int stream = entry - 1;
  item.SubtitleId = stream >= 0 && stream < subtitleCount(item.TitleInfo)
                        ? item.TitleInfo.SubtitleStreams[stream].StreamId
                        : 0;
}

// ID and channel count are set together so that they describe the same stream.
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

}  // namespace ferrowind
