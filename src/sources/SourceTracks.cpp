/*
 * Writes a source's sound, subtitle and chapter lists as JSON and reads them back. The key names
 * are spelled out in both directions, so a key changed in one function must change in the other.
 * Both keep the lists in order and entry for entry, because an item's track numbers count
 * positions in them.
 */
#include "sources/SourceTracks.h"

#include <QJsonArray>
#include <QStringList>

namespace ferrowind {

bool isPictureSubtitleCodec(const QString& codec) {
  // The match is exact and case-sensitive, against libav's lower-case names; a codec not listed
  // here counts as text.
  static const QStringList kPictureCodecs{QStringLiteral("hdmv_pgs_subtitle"), QStringLiteral("dvd_subtitle"),
                                          QStringLiteral("dvb_subtitle"), QStringLiteral("xsub")};
  return kPictureCodecs.contains(codec);
}

QJsonObject sourceTracksToJson(const SourceTracks& tracks) {
  QJsonArray audio;
  for (const SourceAudioTrack& track : tracks.audio) {
    audio.append(QJsonObject{{"stream", track.streamIndex},
                             {"codec", track.codec},
                             {"channels", track.channels},
                             {"sampleRate", track.sampleRate},
                             {"language", track.language},
                             {"title", track.title},
                             {"default", track.isDefault},
                             {"forced", track.forced}});
  }
  QJsonArray subtitles;
  for (const SourceSubtitleTrack& track : tracks.subtitles) {
    // The picture flag is written as the word "picture" or "text" under "kind", which the reader
    // turns back into the flag.
    subtitles.append(QJsonObject{{"stream", track.streamIndex},
                                 {"codec", track.codec},
                                 {"kind", track.picture ? QStringLiteral("picture") : QStringLiteral("text")},
                                 {"language", track.language},
                                 {"title", track.title},
                                 {"default", track.isDefault},
                                 {"forced", track.forced}});
  }
  QJsonArray chapters;
  for (const SourceChapter& chapter : tracks.chapters) {
    chapters.append(QJsonObject{{"startMicros", qint64(chapter.startMicros)},
                                {"endMicros", qint64(chapter.endMicros)},
                                {"title", chapter.title}});
  }
  return QJsonObject{{"audio", audio}, {"subtitles", subtitles}, {"chapters", chapters}};
}

SourceTracks sourceTracksFromJson(const QJsonObject& json) {
  SourceTracks tracks;
  // A missing key, or a value that is not an array, yields an empty array, so the list simply
  // stays empty.
  for (const QJsonValue& value : json.value(QStringLiteral("audio")).toArray()) {
    // An entry that is not an object becomes an empty object and still adds a track with default
    // values, so the numbers of the tracks after it do not shift.
    const QJsonObject track = value.toObject();
    // The values are matched to the members by position, so their order here must follow the
    // struct's declaration. A missing stream index reads as -1, the struct's own default, since 0
    // is a real index.
    tracks.audio.push_back(SourceAudioTrack{track.value("stream").toInt(-1), track.value("codec").toString(),
                                            track.value("channels").toInt(), track.value("sampleRate").toInt(),
                                            track.value("language").toString(), track.value("title").toString(),
                                            track.value("default").toBool(), track.value("forced").toBool()});
  }
  for (const QJsonValue& value : json.value(QStringLiteral("subtitles")).toArray()) {
    const QJsonObject track = value.toObject();
    // Only the exact word "picture" sets the flag; a missing or unknown kind reads as text.
    tracks.subtitles.push_back(SourceSubtitleTrack{
        track.value("stream").toInt(-1), track.value("codec").toString(),
        track.value("kind").toString() == QLatin1String("picture"), track.value("language").toString(),
        track.value("title").toString(), track.value("default").toBool(), track.value("forced").toBool()});
  }
  for (const QJsonValue& value : json.value(QStringLiteral("chapters")).toArray()) {
    const QJsonObject chapter = value.toObject();
    // toInteger keeps the full 64 bits. A chapter starting at 40 minutes is at 2,400,000,000
    // microseconds, beyond the range of int, and toInt would return 0 for it.
    tracks.chapters.push_back(SourceChapter{chapter.value("startMicros").toInteger(),
                                            chapter.value("endMicros").toInteger(), chapter.value("title").toString()});
  }
  return tracks;
}

}  // namespace ferrowind
