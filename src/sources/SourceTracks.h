#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

namespace ferrowind {

// One sound track of a source as its probe found it.
struct SourceAudioTrack {
  int streamIndex = -1;  // the input's stream index; a DVD title's demuxer id
  QString codec;         // libav's name, lower case ("aac", "ac3")
  int channels = 0;
  int sampleRate = 0;
  QString language;      // ISO 639-2 code as the source states it, empty when unstated
  QString title;
  bool isDefault = false;
  bool forced = false;
  bool operator==(const SourceAudioTrack&) const = default;
};

// One subtitle track of a source.
struct SourceSubtitleTrack {
  int streamIndex = -1;
  QString codec;         // "subrip", "ass", "hdmv_pgs_subtitle", "dvd_subtitle" ...
  bool picture = false;  // drawn pictures (PGS, VobSub), not text
  QString language;
  QString title;
  bool isDefault = false;
  bool forced = false;
  bool operator==(const SourceSubtitleTrack&) const = default;
};

// A source's chapter, its start and end from the source's own zero.
struct SourceChapter {
  int64_t startMicros = 0;
  int64_t endMicros = 0;
  QString title;
  bool operator==(const SourceChapter&) const = default;
};

// Every sound and subtitle track of a source, in the source's order; the
// item fields AudioTracks and SubtitleTracks count these lists from 1.
struct SourceTracks {
  std::vector<SourceAudioTrack> audio;
  std::vector<SourceSubtitleTrack> subtitles;
  std::vector<SourceChapter> chapters;
  bool operator==(const SourceTracks&) const = default;
};

// Whether subtitles of that codec are pictures rather than text.
bool isPictureSubtitleCodec(const QString& codec);

// The lists as JSON: {"audio": [...], "subtitles": [...], "chapters": [...]}.
QJsonObject sourceTracksToJson(const SourceTracks& tracks);
// The lists back from that JSON (as "probe" and "dvd" print them beside an
// item); what is missing or of another type is left out.
SourceTracks sourceTracksFromJson(const QJsonObject& json);

}  // namespace ferrowind
