/*
 * Flattens typed conversion settings into the word list of an ffmpeg command line. Both public
 * builders append to one list, in which an option and its value stand as two neighbouring words,
 * and an unset setting adds nothing. An output goes through three helpers in a fixed order, an
 * input through one run of checks, and both end with the words split from the free text in
 * Options.
 */
#include "conversion/OutputWords.h"

#include "mediatext/OptionWords.h"

#include <cstdlib>

namespace ferrowind {

// Integer arithmetic keeps all six decimals exact. The sign is put on by hand because the whole
// part loses it below one second: -500000 has whole 0 and must still give "-0.500000".
QString secondsText(int64_t micros) {
  const int64_t whole = std::llabs(micros) / 1000000;
  const int64_t fraction = std::llabs(micros) % 1000000;
  return (micros < 0 ? QStringLiteral("-") : QString()) +
         QStringLiteral("%1.%2").arg(whole).arg(fraction, 6, 10, QLatin1Char('0'));
}

// 1500000 gives "1500k", while 1234567 stays as it is, so no bits are rounded away.
QString bitRateText(int64_t bitsPerSecond) {
  if (bitsPerSecond % 1000 == 0) return QString::number(bitsPerSecond / 1000) + QLatin1Char('k');
  return QString::number(bitsPerSecond);
}

namespace {

// Option and value go in together or not at all: an option left alone would swallow the next word
// as its value.
void appendValue(QStringList& words, const char* option, const QString& value) {
  if (!value.isEmpty()) words << QLatin1String(option) << value;
}

void appendNumber(QStringList& words, const char* option, int64_t value) {
  if (value > 0) words << QLatin1String(option) << QString::number(value);
}

void appendRates(QStringList& words, const TOutputOptions& output) {
  const VideoSettings& video = output.Video;
  const AudioSettings& audio = output.Audio;
  // Here -1 means unset, so a volume of 0 is still written; the numbers passed to appendNumber
  // treat 0 as unset.
  if (audio.volume != -1) words << "-vol" << QString::number(audio.volume);
  if (video.bitRate > 0) words << "-b:v" << bitRateText(video.bitRate);
  words << video.qualityWords;
  if (audio.bitRate > 0) words << "-b:a" << bitRateText(audio.bitRate);
  appendValue(words, "-f", output.Container.format);
  if (output.Container.indexFirst) words << "-movflags" << "+faststart";
  appendValue(words, "-target", output.Container.target);
  appendNumber(words, "-ac", audio.channels);
  appendNumber(words, "-ar", audio.sampleRate);
  appendValue(words, "-r", video.frameRate);
}

void appendCodecs(QStringList& words, const TOutputOptions& output) {
  const VideoSettings& video = output.Video;
  appendValue(words, "-c:a", output.Audio.codec);
  words << output.Audio.codecWords;
  appendValue(words, "-c:v", video.codec);
  words << video.codecWords;
  appendValue(words, "-tag:v", video.tag);
  // An entry for stream "s:a:0" gives "-metadata:s:a:0". Key and value stay one word even with
  // spaces in them.
  for (const MetadataEntry& entry : output.Metadata) {
    words << (entry.stream.isEmpty() ? QStringLiteral("-metadata") : QStringLiteral("-metadata:") + entry.stream)
          << entry.key + QLatin1Char('=') + entry.value;
  }
  if (video.none) words << "-vn";
  appendValue(words, "-aspect", video.aspect);
  words << video.levelWords;
  appendValue(words, "-pix_fmt", video.pixelFormat);
}

void appendTimingAndFilters(QStringList& words, const TOutputOptions& output) {
  const VideoSettings& video = output.Video;
  // The length is optional rather than compared with zero, so a length of 0 that is set is written
  // too.
  if (output.LengthMicros) words << "-t" << secondsText(*output.LengthMicros);
  if (output.DropChapters) words << "-map_chapters" << "-1";
  if (output.Subtitles == SubtitleHandling::None) words << "-sn";
  if (output.Subtitles == SubtitleHandling::Copy) words << "-c:s" << "copy";
  // One "-vf" holds the whole chain, since a second one would replace the first.
  if (!video.filters.isEmpty()) words << "-vf" << video.filters.join(QLatin1Char(','));
  if (output.Audio.none) words << "-an";
  appendValue(words, "-af", output.Audio.filters);
  appendNumber(words, "-threads", video.threads);
  // Pictures count from 0, so 0 forces the first one and a negative number means none.
  if (video.forcedKeyPicture >= 0) {
    words << "-force_key_frames" << QStringLiteral("expr:eq(n,%1)").arg(video.forcedKeyPicture);
    // A forced key picture of this encoder is one that later pictures may
    // refer past only when told so.
    if (video.codec == QLatin1String("libx265")) words << "-forced-idr" << "1";
  }
  if (output.DropData) words << "-dn";
}

}  // namespace

QStringList outputWords(const TOutputOptions& output) {
  QStringList words;
  appendRates(words, output);
  appendCodecs(words, output);
  appendTimingAndFilters(words, output);
  return words + splitOptionWords(output.Options);
}

QStringList inputWords(const TInputOptions& input) {
  QStringList words;
  if (input.AudioOnly) words << "-vn";
  appendValue(words, "-canvas_size", input.SubtitleCanvas);
  appendValue(words, "-palette", input.SubtitlePalette);
  if (input.ForcedSubtitlesOnly) words << "-forced_subs_only" << "1";
  if (input.KeepTimestamps) words << "-copyts";
  // Placed before the input, "-t" limits what is read; among the output words it limits what is
  // written.
  if (input.SpanMicros > 0) words << "-t" << secondsText(input.SpanMicros);
  return words + splitOptionWords(input.Options);
}

}  // namespace ferrowind
