/*
 * Describes the sound and subtitle streams of a DVD title in the same track form that a probed
 * file has, so that menus and track choices can treat both alike. An item with a title number gets
 * its lists from the title's description, any other item from its probe. The menu texts are built
 * from those tracks, and the number helpers work on lists of track numbers that count from 1.
 */
#include "dvdtitles/DvdTitleTracks.h"

#include "dvdtitles/DvdLanguage.h"
#include "sources/TDVDItem.h"

#include <algorithm>

namespace ferrowind {
namespace {

QString trackLanguage(const char (&language)[64]) {
  const QString code = QString::fromLatin1(language, int(qstrnlen(language, sizeof language)));
  if (code.size() == 3 && code != QLatin1String("???")) return code.toLower();
  return iso639Alpha3(code);
}

}  // namespace

QString dvdAudioCodec(int streamId) {
  if (streamId >= 0x88 && streamId <= 0x8F) return QStringLiteral("dts");
  if (streamId >= 0xA0 && streamId <= 0xA7) return QStringLiteral("pcm_dvd");
  if (streamId >= 0xC0 && streamId <= 0xC7) return QStringLiteral("mp2");
  return QStringLiteral("ac3");
}

SourceTracks titleSourceTracks(const TDVDTitleInfo& info) {
  SourceTracks tracks;
  // The clamp turns a negative count into no tracks and keeps the index inside the stream array.
  const int audioCount = std::clamp<int>(info.AudioStreamCount, 0, DVD_MAX_AUDIO_STREAMS);
  for (int i = 0; i < audioCount; ++i) {
    const TDVDAudioStream& stream = info.AudioStreams[i];
    SourceAudioTrack track;
    // This holds the DVD stream id, such as 0x80, and not the position in the list.
    track.streamIndex = stream.StreamId;
    track.codec = dvdAudioCodec(stream.StreamId);
    track.channels = stream.Channels;
    track.sampleRate = 48000;
    track.language = trackLanguage(stream.Language);
    track.isDefault = i == 0;
    tracks.audio.push_back(track);
  }
  const int subtitleCount = std::clamp<int>(info.SubtitleStreamCount, 0, DVD_MAX_SUBTITLE_STREAMS);
  for (int i = 0; i < subtitleCount; ++i) {
    const TDVDSubtitleStream& stream = info.SubtitleStreams[i];
    SourceSubtitleTrack track;
    track.streamIndex = stream.StreamId;
    track.codec = QStringLiteral("dvd_subtitle");
    track.picture = true;
    track.language = trackLanguage(stream.Language);
    tracks.subtitles.push_back(track);
  }
  return tracks;
}

SourceTracks itemSourceTracks(const TDVDItem& item) {
  if (item.TitleNumber > 0) return titleSourceTracks(item.TitleInfo);
  // An item that has no probe result yet gives empty lists.
  return item.SourceProbe ? item.SourceProbe->facts.tracks : SourceTracks{};
}

namespace {

// Each part brings its own two leading spaces, so a track with neither adds nothing to the line.
QString entryTail(const QString& title, bool forced) {
  QString text;
  if (forced) text += QStringLiteral("  forced");
  if (!title.isEmpty()) text += QStringLiteral("  \"%1\"").arg(title);
  return text;
}

// "und" is the ISO 639-2 code for an undetermined language; it keeps the column filled when the
// language is empty.
QString languageEntry(const QString& language) { return language.isEmpty() ? QStringLiteral("und") : language; }

}  // namespace

QString audioTrackEntry(const SourceAudioTrack& track, int number) {
  return QStringLiteral("%1  %2  %3  %4 ch").arg(number).arg(languageEntry(track.language), track.codec).arg(track.channels) +
         entryTail(track.title, track.forced);
}

QString subtitleTrackEntry(const SourceSubtitleTrack& track, int number) {
  // Track 2 of a title in French reads "2  fra  dvd_subtitle  picture".
  return QStringLiteral("%1  %2  %3  %4")
             .arg(number)
             .arg(languageEntry(track.language), track.codec,
                  track.picture ? QStringLiteral("picture") : QStringLiteral("text")) +
         entryTail(track.title, track.forced);
}

// The order of the list matters to callers, so a number switched off and on again moves to the
// end: {1, 2, 3} without 2 is {1, 3}, and with it again {1, 3, 2}. The list is a copy, so the
// caller has to store the result.
std::vector<int> toggledTrack(std::vector<int> numbers, int number) {
  const auto at = std::find(numbers.begin(), numbers.end(), number);
  if (at != numbers.end()) {
    numbers.erase(at);
  } else {
    numbers.push_back(number);
  }
  return numbers;
}

// A count of 0 gives an empty list.
std::vector<int> everyTrack(int count) {
  std::vector<int> numbers;
  for (int number = 1; number <= count; ++number) numbers.push_back(number);
  return numbers;
}

}  // namespace ferrowind
