#include "sources/SourceTracks.h"

#include <QJsonArray>
#include <QStringList>

namespace ferrowind {

bool isPictureSubtitleCodec(const QString& codec) {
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

}  // namespace ferrowind
