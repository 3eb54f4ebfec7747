/*
 * Changes a task's input and output in place into those of one worker, and builds the list and the
 * command words of the final join. A picture piece takes applyPiece first; a piece of a DVD title
 * then takes applyTitlePiece, which replaces the seek and span just set with a choice by
 * timestamps. The sound goes through applySoundOnly alone. The text from concatListText is what
 * joinWorkerWords reads as its first input.
 */
#include "media/transcode/SegmentWork.h"

#include <algorithm>


namespace ferrowind {

namespace {

// Six decimals keep each microsecond: 1234567 becomes "1.234567".
QString secondsTextOf(int64_t micros) { return QString::number(static_cast<double>(micros) / 1e6, 'f', 6); }

}  // namespace

void applyPiece(EncoderInput& input, TOutputOptions& output, const PieceJob& piece) {
  input.options.StartMicros = piece.seekMicros;
  input.options.SpanMicros = std::max<int64_t>(0, piece.spanMicros);
  // The input's span ends the piece; the task's length belongs to the whole.
  output.LengthMicros.reset();
  // The final container's muxer, which a piece's part would refuse or ignore,
  // is the join's.
  output.Container = {};
  output.Video.tag.clear();
  output.Audio = AudioSettings{};
  output.Audio.none = true;
  output.Subtitles = SubtitleHandling::None;
  output.DropData = true;
  // A piece's own rate replaces the task's only where the task has one, so a task encoded by
  // quality stays so.
  if (piece.bitsPerSecond > 0 && output.Video.bitRate > 0) output.Video.bitRate = piece.bitsPerSecond;
  if (piece.threads > 0) output.Video.threads = piece.threads;
  // Each part starts its timestamps at zero: the concat list places it.
  output.Video.filters.prepend(QStringLiteral("setpts=PTS-STARTPTS"));
  // Pictures count from zero within the piece: with 13 of lead, 0 to 12 are the lead and 13 is the
  // first of its own.
  if (piece.leadPictures > 0) output.Video.forcedKeyPicture = piece.leadPictures;
  // The chapters belong to the joined whole.
  output.ChapterMarks.clear();
}

TitlePieceWindow titlePieceWindow(const std::vector<TitlePicture>& pictures, int first, int end,
                                  int64_t quarterMicros) {
  TitlePieceWindow window;
  const int count = static_cast<int>(pictures.size());
  if (count == 0) return window;
  // Clamping `first` before `end` keeps the range inside the title and at least one picture long.
  first = std::clamp(first, 0, count - 1);
  end = std::clamp(end, first + 1, count);
  // Key pictures in presentation order; the pack that brings one starts on
  // a whole DVD block.
  constexpr int64_t kBlock = 2048;
  int keyAtOrBefore = -1, keyBefore = -1;
  // Finds the last two key pictures up to `first`. With keys at 0, 12, 24, 36 and 48 and the piece
  // [24, 36), they are 24 and 12, and feeding starts at 12.
  for (int k = 0; k <= first; ++k) {
    if (!pictures[size_t(k)].key) continue;
    keyBefore = keyAtOrBefore;
    keyAtOrBefore = k;
  }
  const int from = keyBefore >= 0 ? keyBefore : std::max(keyAtOrBefore, 0);
  // Rounded down to a block: position 10000 becomes 8192.
  window.fromBytes = pictures[size_t(from)].position / kBlock * kBlock;
  window.keyStreamMicros = pictures[size_t(from)].streamMicros;
  int keysAfter = 0;
  // Stops at the second key at or after `end`, 48 in the example above. With fewer than two left,
  // toBytes stays 0 and the feed runs to the title's end.
  for (int k = end; k < count; ++k) {
    if (!pictures[size_t(k)].key || ++keysAfter < 2) continue;
    window.toBytes = pictures[size_t(k)].position / kBlock * kBlock;
    break;
  }
  window.startStreamMicros = pictures[size_t(first)].streamMicros - quarterMicros;
  // After the last picture there is no next one to measure from, so three quarters of a picture
  // are added, which is again a quarter before where the next would be.
  window.endStreamMicros = end < count ? pictures[size_t(end)].streamMicros - quarterMicros
                                       : pictures.back().streamMicros + 3 * quarterMicros;
  return window;
}

// The piece is picked by the trim filter, so seek and span are zeroed and the source timestamps
// must reach the filters unchanged.
void applyTitlePiece(EncoderInput& input, TOutputOptions& output, const TitlePieceWindow& window) {
  input.options.StartMicros = 0;
  input.options.SpanMicros = 0;
  input.options.KeepTimestamps = true;
  QString trim = QStringLiteral("trim=start=%1:end=%2,setpts=PTS-STARTPTS")
                     .arg(secondsTextOf(window.startStreamMicros), secondsTextOf(window.endStreamMicros));
  // The new stamps must come before the trim that tests them. At 30000/1001 picture 30 is stamped
  // 30 * 1001 / 30000 = 1.001 seconds after the first fed key picture.
  if (window.countStamped && window.rateNum > 0 && window.rateDen > 0) {
    trim.prepend(QStringLiteral("setpts=(N*%1/%2+%3)/TB,")
                     .arg(window.rateDen)
                     .arg(window.rateNum)
                     .arg(secondsTextOf(window.keyStreamMicros)));
  }
  output.SourceFilters = output.SourceFilters.isEmpty() ? trim : trim + QLatin1Char(',') + output.SourceFilters;
}

// Clears what concerns the picture, the hooks, the chapters or the final container. The audio
// settings and the input's range stay, so the sound is encoded in one run over the whole task.
void applySoundOnly(EncoderInput& input, TOutputOptions& output) {
  output.Video = VideoSettings{};
  output.Video.none = true;
  output.Container = {};
  output.Metadata.clear();
  output.DropChapters = false;
  output.Subtitles = SubtitleHandling::None;
  output.DropData = true;
  output.Options.clear();
  output.VideoInputHook = false;
  output.VideoOutputHook = false;
  output.SourceFilters.clear();
  output.ChapterMarks.clear();
  (void)input;
}

int leadPicturesFor(int rateNum, int rateDen) {
  if (rateNum <= 0 || rateDen <= 0) return 0;
  // Half a second of pictures, rounded; the search goes up to twice that. At 30000/1001 it starts
  // at 15, which last exactly 500500 microseconds, so 15 is returned. At 2997/100 no count from 15
  // to 30 comes out whole and the result is 0.
  const int half = std::max(1, (rateNum + rateDen) / (2 * rateDen));
  for (int pictures = half; pictures <= 2 * half; ++pictures) {
    if ((static_cast<int64_t>(pictures) * rateDen * 1000000) % rateNum == 0) return pictures;
  }
  return 0;
}

QByteArray concatListText(const std::vector<JoinedPart>& parts) {
  QByteArray text = "ffconcat version 1.0\n";
  for (const JoinedPart& part : parts) {
    // Single quotes hold everything but themselves, which close, escape and reopen.
    QByteArray quoted = part.path.toUtf8();
    // A path it's.nut is written as 'it'\''s.nut'. The inpoint and duration lines apply to the
    // file line before them, so the order matters.
    quoted.replace("'", "'\\''");
    text += "file '" + quoted + "'\n";
    if (part.inpointMicros > 0) text += "inpoint " + secondsTextOf(part.inpointMicros).toLatin1() + "\n";
    text += "duration " + secondsTextOf(part.durationMicros).toLatin1() + "\n";
  }
  return text;
}

QStringList joinWorkerWords(const QString& listPath, const QString& soundPath, const TOutputOptions& output,
                            const QString& outputPath, bool chaptersFed) {
  QStringList words = workerGlobalWords();
  words << "-progress" << "pipe:1";
  // "-safe 0" lets the list name absolute paths, and the "file:" prefix keeps a colon in a path
  // from being read as a protocol.
  words << "-f" << "concat" << "-safe" << "0" << "-i" << QStringLiteral("file:") + listPath;
  if (!soundPath.isEmpty()) words << "-i" << QStringLiteral("file:") + soundPath;
  if (chaptersFed) {
    // Input numbers follow the order of the -i words: the list is 0, the sound 1 if there is one,
    // and the chapters take the next, 1 or 2.
    words << "-f" << "ffmetadata" << "-i" << QStringLiteral("pipe:%1").arg(kFirstFeedDescriptor);
    words << "-map_chapters" << QString::number(soundPath.isEmpty() ? 1 : 2);
  }
  words << "-map" << "0:v:0";
  if (!soundPath.isEmpty()) words << "-map" << "1:a";
  words << "-c" << "copy";
  if (output.Container.indexFirst) words << "-movflags" << "+faststart";
  if (!output.Container.format.isEmpty()) words << "-f" << output.Container.format;
  if (!output.Video.tag.isEmpty()) words << "-tag:v" << output.Video.tag;
  words << QStringLiteral("file:") + outputPath;
  return words;
}

}  // namespace ferrowind
