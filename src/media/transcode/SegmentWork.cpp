#include "media/transcode/SegmentWork.h"

#include "mediatext/OptionWords.h"

#include <algorithm>

namespace ferrowind {

namespace {

const QStringList kVideoFilterNames = {"-vf", "-filter:v", "-filter:v:0"};
const QStringList kVideoRateNames = {"-b:v", "-vb"};
// Words of the final container's muxer, which a Matroska part would refuse or ignore.
const QStringList kMuxerWords = {"-movflags", "-brand", "-f", "-tag:v", "-vtag", "-tag:a", "-atag"};
const QStringList kSoundWords = {"-astrict", "-strict:a", "-c:a", "-codec:a", "-acodec", "-b:a", "-ab", "-ar", "-ac", "-q:a", "-aq",
                                 "-af", "-filter:a", "-channel_layout", "-sample_fmt", "-profile:a"};

QString optionText(const QStringList& words) {
  QStringList quoted;
  for (const QString& word : words) {
    const bool plain = !word.isEmpty() && !word.contains(QLatin1Char(' ')) && !word.contains(QLatin1Char('\t'));
    quoted << (plain ? word : QLatin1Char('"') + word + QLatin1Char('"'));
  }
  return quoted.join(QLatin1Char(' '));
}

QString secondsText(int64_t micros) { return QString::number(static_cast<double>(micros) / 1e6, 'f', 6); }

void dropOption(QStringList& words, const QStringList& names) { takeOptionValue(words, names); }

void dropFlag(QStringList& words, const QString& flag) { words.removeAll(flag); }

}  // namespace

void applyPiece(EncoderInput& input, TOutputOptions& output, const PieceJob& piece) {
  QStringList in = splitOptionWords(input.options.Options);
  dropOption(in, {"-ss"});
  dropOption(in, {"-t"});
  in.prepend(secondsText(piece.seekMicros));
  in.prepend(QStringLiteral("-ss"));
  if (piece.spanMicros > 0) in << "-t" << secondsText(piece.spanMicros);
  input.options.Options = optionText(in);

  QStringList out = splitOptionWords(output.Options);
  // The input's span ends the piece; the task's length belongs to the whole.
  dropOption(out, {"-t"});
  for (const QString& word : kMuxerWords) dropOption(out, {word});
  for (const QString& word : kSoundWords) dropOption(out, {word});
  dropFlag(out, QStringLiteral("-an"));
  dropFlag(out, QStringLiteral("-sn"));
  dropFlag(out, QStringLiteral("-dn"));
  if (piece.bitsPerSecond > 0 && !optionValue(out, kVideoRateNames).isEmpty()) {
    dropOption(out, kVideoRateNames);
    out << "-b:v" << QString::number(piece.bitsPerSecond);
  }
  if (piece.threads > 0) {
    dropOption(out, {"-threads"});
    out << "-threads" << QString::number(piece.threads);
  }
  // Each part starts its timestamps at zero: the concat list places it.
  const QString chain = takeOptionValue(out, kVideoFilterNames);
  out << "-vf" << (chain.isEmpty() ? QStringLiteral("setpts=PTS-STARTPTS") : QStringLiteral("setpts=PTS-STARTPTS,") + chain);
  if (piece.leadPictures > 0) {
    out << "-force_key_frames" << QStringLiteral("expr:eq(n,%1)").arg(piece.leadPictures);
    // A forced key picture of these encoders is one that later pictures may
    // refer past only when told so.
    const QString encoder = optionValue(out, {"-c:v", "-codec:v", "-vcodec"});
    if (encoder == QLatin1String("libx265")) out << "-forced-idr" << "1";
  }
  out << "-an" << "-sn" << "-dn";
  output.Options = optionText(out);
  // The chapters belong to the joined whole.
  output.ChapterMarks.clear();
}

TitlePieceWindow titlePieceWindow(const std::vector<TitlePicture>& pictures, int first, int end,
                                  int64_t quarterMicros) {
  TitlePieceWindow window;
  const int count = static_cast<int>(pictures.size());
  if (count == 0) return window;
  first = std::clamp(first, 0, count - 1);
  end = std::clamp(end, first + 1, count);
  // Key pictures in presentation order; the pack that brings one starts on
  // a whole DVD block.
  constexpr int64_t kBlock = 2048;
  int keyAtOrBefore = -1, keyBefore = -1;
  for (int k = 0; k <= first; ++k) {
    if (!pictures[size_t(k)].key) continue;
    keyBefore = keyAtOrBefore;
    keyAtOrBefore = k;
  }
  const int from = keyBefore >= 0 ? keyBefore : std::max(keyAtOrBefore, 0);
  window.fromBytes = pictures[size_t(from)].position / kBlock * kBlock;
  window.keyStreamMicros = pictures[size_t(from)].streamMicros;
  int keysAfter = 0;
  for (int k = end; k < count; ++k) {
    if (!pictures[size_t(k)].key || ++keysAfter < 2) continue;
    window.toBytes = pictures[size_t(k)].position / kBlock * kBlock;
    break;
  }
  window.startStreamMicros = pictures[size_t(first)].streamMicros - quarterMicros;
  window.endStreamMicros = end < count ? pictures[size_t(end)].streamMicros - quarterMicros
                                       : pictures.back().streamMicros + 3 * quarterMicros;
  return window;
}

void applyTitlePiece(EncoderInput& input, TOutputOptions& output, const TitlePieceWindow& window) {
  QStringList in = splitOptionWords(input.options.Options);
  dropOption(in, {"-ss"});
  dropOption(in, {"-t"});
  in.prepend(QStringLiteral("-copyts"));
  input.options.Options = optionText(in);
  QString trim = QStringLiteral("trim=start=%1:end=%2,setpts=PTS-STARTPTS")
                     .arg(secondsText(window.startStreamMicros), secondsText(window.endStreamMicros));
  if (window.countStamped && window.rateNum > 0 && window.rateDen > 0) {
    trim.prepend(QStringLiteral("setpts=(N*%1/%2+%3)/TB,")
                     .arg(window.rateDen)
                     .arg(window.rateNum)
                     .arg(secondsText(window.keyStreamMicros)));
  }
  output.SourceFilters = output.SourceFilters.isEmpty() ? trim : trim + QLatin1Char(',') + output.SourceFilters;
}

void applySoundOnly(EncoderInput& input, TOutputOptions& output) {
  QStringList out = splitOptionWords(output.Options);
  QStringList kept;
  for (int i = 0; i + 1 < out.size(); ++i) {
    if (kSoundWords.contains(out[i])) {
      kept << out[i] << out[i + 1];
      ++i;
    }
  }
  const QString length = optionValue(out, {"-t"});
  if (!length.isEmpty()) kept << "-t" << length;
  kept << "-vn" << "-sn" << "-dn";
  output.Options = optionText(kept);
  output.VideoInputHook = false;
  output.VideoOutputHook = false;
  output.SourceFilters.clear();
  output.ChapterMarks.clear();
  (void)input;
}

int leadPicturesFor(int rateNum, int rateDen) {
  if (rateNum <= 0 || rateDen <= 0) return 0;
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
    quoted.replace("'", "'\\''");
    text += "file '" + quoted + "'\n";
    if (part.inpointMicros > 0) text += "inpoint " + secondsText(part.inpointMicros).toLatin1() + "\n";
    text += "duration " + secondsText(part.durationMicros).toLatin1() + "\n";
  }
  return text;
}

QStringList joinWorkerWords(const QString& listPath, const QString& soundPath, const QString& outputOptions,
                            const QString& outputPath, bool chaptersFed) {
  QStringList words = workerGlobalWords();
  words << "-progress" << "pipe:1";
  words << "-f" << "concat" << "-safe" << "0" << "-i" << QStringLiteral("file:") + listPath;
  if (!soundPath.isEmpty()) words << "-i" << QStringLiteral("file:") + soundPath;
  if (chaptersFed) {
    words << "-f" << "ffmetadata" << "-i" << QStringLiteral("pipe:%1").arg(kFirstFeedDescriptor);
    words << "-map_chapters" << QString::number(soundPath.isEmpty() ? 1 : 2);
  }
  words << "-map" << "0:v:0";
  if (!soundPath.isEmpty()) words << "-map" << "1:a";
  words << "-c" << "copy";
  const QStringList out = splitOptionWords(outputOptions);
  for (const QString& name : kMuxerWords) {
    if (!out.contains(name)) continue;
    const QString value = optionValue(out, {name});
    if (!value.isNull()) words << name << value;
  }
  words << QStringLiteral("file:") + outputPath;
  return words;
}

}  // namespace ferrowind
