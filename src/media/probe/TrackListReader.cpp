/*
 * Turns an opened libavformat input into plain lists of sound tracks, subtitle tracks and
 * chapters. One pass over the streams sorts them by codec type and skips the other types; a second
 * pass moves the chapter times to a microsecond clock that begins at the input's own start. All
 * text comes through one tag lookup, so a missing tag ends up as an empty string.
 */
#include "media/probe/TrackListReader.h"

#include "media/probe/MediaFactsReader.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace ferrowind {
namespace {

// With flags 0 the key must match whole, but in any letter case. The text is copied, so it
// outlives the format context.
QString tagText(const AVDictionary* tags, const char* key) {
  const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0);
  return entry ? QString::fromUtf8(entry->value) : QString();
}

// "und" says no more than an empty language.
QString languageOf(const AVStream* stream) {
  const QString language = tagText(stream->metadata, "language").toLower();
  return language == QLatin1String("und") ? QString() : language;
}

}  // namespace

SourceTracks readSourceTracks(const AVFormatContext* format) {
  SourceTracks tracks;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    const AVCodecParameters* parameters = stream->codecpar;
    const bool isDefault = stream->disposition & AV_DISPOSITION_DEFAULT;
    const bool forced = stream->disposition & AV_DISPOSITION_FORCED;
    if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
      SourceAudioTrack track;
      // Counts all streams, not just sound: with video, sound, subtitle, sound, the two sound
      // tracks get 1 and 3.
      track.streamIndex = int(i);
      track.codec = codecName(parameters);
      track.channels = std::max(parameters->ch_layout.nb_channels, 0);
      track.sampleRate = std::max(parameters->sample_rate, 0);
      track.language = languageOf(stream);
      track.title = tagText(stream->metadata, "title");
      track.isDefault = isDefault;
      track.forced = forced;
      tracks.audio.push_back(track);
    } else if (parameters->codec_type == AVMEDIA_TYPE_SUBTITLE) {
      SourceSubtitleTrack track;
      track.streamIndex = int(i);
      track.codec = codecName(parameters);
      // Judged from the codec name, so track.codec must be set first.
      track.picture = isPictureSubtitleCodec(track.codec);
      track.language = languageOf(stream);
      track.title = tagText(stream->metadata, "title");
      track.isDefault = isDefault;
      track.forced = forced;
      tracks.subtitles.push_back(track);
    }
  }
  // AV_NOPTS_VALUE is the lowest int64_t, and subtracting it below would overflow. A known
  // start_time is already in microseconds.
  const int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
  for (unsigned i = 0; i < format->nb_chapters; ++i) {
    const AVChapter* chapter = format->chapters[i];
    SourceChapter mark;
    // With a start_time of 1400000, a chapter at 90 s becomes 88600000, and one at 0 is raised
    // from -1400000 to 0.
    mark.startMicros = std::max<int64_t>(0, av_rescale_q(chapter->start, chapter->time_base, kMicrosBase) - start);
    mark.endMicros = std::max<int64_t>(0, av_rescale_q(chapter->end, chapter->time_base, kMicrosBase) - start);
    mark.title = tagText(chapter->metadata, "title");
    tracks.chapters.push_back(mark);
  }
  return tracks;
}

}  // namespace ferrowind
