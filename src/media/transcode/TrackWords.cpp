/*
 * Builds the ffmpeg arguments and filter text that select, draw and label an output's tracks. The
 * mapping and the metadata words walk the same track list in the same order and skip sound under
 * the same condition, so both must get the same withAudio value for the per-kind numbers to meet
 * the right streams.
 */
#include "media/transcode/TrackWords.h"

namespace ferrowind {
namespace {

// Fixed notation with six decimals keeps every microsecond and avoids an exponent: 1500000 gives
// "1.500000".
QString secondsText(int64_t micros) { return QString::number(static_cast<double>(micros) / 1e6, 'f', 6); }

QString escaped(const QString& text, const QString& special) {
  QString result;
  result.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (special.contains(c)) result += u'\\';
    result += c;
  }
  return result;
}

QString dispositionText(const OutputTrack& track) {
  if (track.isDefault && track.forced) return QStringLiteral("default+forced");
  if (track.isDefault) return QStringLiteral("default");
  if (track.forced) return QStringLiteral("forced");
  return QStringLiteral("0");
}

}  // namespace

// The graph's parser removes its layer first, so that layer is added last. A value a:b becomes
// a\:b for the filter, then a\\:b for the graph, while a comma is escaped only in the second pass.
QString filterArgument(const QString& value) {
  // The filter's option parser, then the graph's.
  return escaped(escaped(value, QStringLiteral("\\':")), QStringLiteral("\\'[],;"));
}

QString textSubtitleFilter(const QString& file, int ordinal, int64_t shiftMicros) {
  const QString subtitles = QStringLiteral("subtitles=filename=%1:si=%2").arg(filterArgument(file)).arg(ordinal);
  if (shiftMicros == 0) return subtitles;
  const QString shift = secondsText(shiftMicros);
  // With a shift of 90 seconds, a picture at 5 seconds is drawn with the line for 95 and then
  // returns to 5.
  return QStringLiteral("setpts=PTS+%1/TB,%2,setpts=PTS-%1/TB").arg(shift, subtitles);
}

QString pictureSubtitleGraph(int number, int ordinal, const QString& chain) {
  // Capital V leaves out attached pictures such as cover art. With eof_action=pass the picture
  // goes on unchanged after the last subtitle.
  QString graph = QStringLiteral("[%1:V:0][%1:s:%2]overlay=eof_action=pass").arg(number).arg(ordinal);
  if (!chain.isEmpty()) graph += u',' + chain;
  return graph + QStringLiteral("[v]");
}

QStringList trackMapWords(const TOutputOptions& output, int number, bool withAudio, const QString& audioTrim) {
  QStringList words;
  QStringList graph;
  int audioCount = 0;
  for (const OutputTrack& track : output.Tracks) {
    // A positive stream id takes precedence over the index: id 128 of input 0 gives "0:i:0x80",
    // while index 3 without an id gives "0:3".
    const QString stream = track.streamId > 0
                               ? QStringLiteral("%1:i:0x%2").arg(number).arg(track.streamId, 0, 16)
                               : QStringLiteral("%1:%2").arg(number).arg(track.inputStream);
    if (track.kind == OutputTrack::Kind::Subtitle) {
      words << "-map" << stream;
      continue;
    }
    if (!withAudio) continue;
    if (audioTrim.isEmpty()) {
      words << "-map" << stream;
    } else {
      const QString label = QStringLiteral("[t%1]").arg(audioCount);
      // The trim text ends in a comma, so anull, which changes nothing, gives it a filter to lead
      // into. The running count keeps each label unique.
      graph << QStringLiteral("[%1]%2anull%3").arg(stream, audioTrim, label);
      words << "-map" << label;
    }
    ++audioCount;
  }
  if (!graph.isEmpty()) words = QStringList{"-filter_complex", graph.join(u';')} + words;
  return words;
}

QStringList trackMetadataWords(const TOutputOptions& output, bool withAudio) {
  QStringList words;
  int audio = 0;
  int subtitle = 0;
  for (const OutputTrack& track : output.Tracks) {
    const bool isAudio = track.kind == OutputTrack::Kind::Audio;
    if (isAudio && !withAudio) continue;
    // Tracks in the order sound, subtitle, sound get a:0, s:0 and a:1. In "-metadata:s:" the s
    // stands for stream, so "-metadata:s:a:1" is the second sound track.
    const QString spec = isAudio ? QStringLiteral("a:%1").arg(audio++) : QStringLiteral("s:%1").arg(subtitle++);
    if (!track.codec.isEmpty()) words << QStringLiteral("-c:") + spec << track.codec;
    if (!track.palette.isEmpty()) words << QStringLiteral("-palette:") + spec << track.palette;
    if (!track.language.isEmpty()) words << QStringLiteral("-metadata:s:") + spec << QStringLiteral("language=") + track.language;
    if (!track.title.isEmpty()) words << QStringLiteral("-metadata:s:") + spec << QStringLiteral("title=") + track.title;
    // Written even without flags, because "0" clears what ffmpeg would otherwise carry over from
    // the input stream.
    words << QStringLiteral("-disposition:") + spec << dispositionText(track);
  }
  return words;
}

bool keepsSubtitleTracks(const TOutputOptions& output) {
  for (const OutputTrack& track : output.Tracks) {
    if (track.kind == OutputTrack::Kind::Subtitle) return true;
  }
  return false;
}

}  // namespace ferrowind
