#include "media/transcode/EncoderPlan.h"

#include "dvdtitles/DvdInputText.h"
#include "media/transcode/TrackWords.h"
#include "mediatext/OptionWords.h"

extern "C" {
#include <libavutil/parseutils.h>
}

#include <algorithm>
#include <optional>

namespace ferrowind {

namespace {

const QStringList kVideoFilterNames = {"-vf", "-filter:v", "-filter:v:0"};
const QStringList kAudioFilterNames = {"-af", "-filter:a", "-filter:a:0"};
const QStringList kAudioCodecNames = {"-c:a", "-acodec", "-codec:a"};

// Sound placed by its timestamps from the input's zero: gaps filled,
// overlaps dropped, small drifts stretched (up to 1000 samples a second).
constexpr const char* kSoundByTimestamps = "aresample=async=1000:first_pts=0";

QString rateText(int num, int den) {
  if (num <= 0 || den <= 0) return QStringLiteral("25");
  return den == 1 ? QString::number(num) : QStringLiteral("%1/%2").arg(num).arg(den);
}

QString secondsText(int64_t micros) { return QString::number(static_cast<double>(micros) / 1e6, 'f', 6); }

QString layoutFor(int channels) {
  if (channels == 1) return QStringLiteral("mono");
  if (channels == 6) return QStringLiteral("5.1");
  return QStringLiteral("stereo");
}

QStringList rawOutputWords(const RawFrameFormat& frame) {
  return {"-r", rateText(frame.rateNum, frame.rateDen), "-f", "rawvideo", "-pix_fmt", rawPixelsName(frame.decoded),
          "pipe:1"};
}

QStringList rawInputWords(const RawFrameFormat& frame) {
  return {"-f", "rawvideo", "-pixel_format", rawPixelsName(frame.encoded), "-video_size",
          QStringLiteral("%1x%2").arg(frame.width).arg(frame.height), "-framerate",
          rateText(frame.rateNum, frame.rateDen), "-i", "pipe:0"};
}

// The effect stage turns yuv420p into BGR and back itself, in bands: even
// sizes only, and towards an encoder only when it takes yuv420p anyway.
void chooseRawPixels(RawFrameFormat& frame, const QStringList& outWords, const QString& outputName,
                     const EncoderPlanServices& services) {
  const bool even = frame.width % 2 == 0 && frame.height % 2 == 0;
  const QString asked = optionValue(outWords, {"-pix_fmt"});
  const bool encoderTakesYuv420p =
      asked.isEmpty() ? services.encoderTakesYuv420p && services.encoderTakesYuv420p(outWords, outputName)
                      : asked == QLatin1String("yuv420p");
  frame.decoded = even ? RawPixels::Yuv420p : RawPixels::Bgr24;
  frame.encoded = even && encoderTakesYuv420p ? RawPixels::Yuv420p : RawPixels::Bgr24;
}

QStringList progressWords() { return {"-progress", "pipe:1"}; }

std::optional<DvdInput> dvdInputOf(const EncoderInput& input) {
  if (!isDvdInputText(input.options.FileName)) return std::nullopt;
  return parseDvdInputText(input.options.FileName, nullptr);
}

QString hexId(int id) { return QStringLiteral("0x%1").arg(id, 0, 16); }

int64_t inputStartMicros(const EncoderInput& input);
int64_t decodedStartMicros(const EncoderInput& input);
QString chainedFilters(const QString& first, const QString& second);

// The input's own words and its "-i" pair; `audioOnly` keeps the demuxer from
// handing over pictures nobody reads. A DVD title is read from the next feed
// descriptor of the worker as a program stream.
bool appendInput(QStringList& args, QStringList& feeds, const EncoderInput& input, bool audioOnly,
                 QString* errorText, bool keepSubtitles = false) {
  QString url = workerInputUrl(input.options.FileName, errorText);
  if (url.isEmpty()) return false;
  QStringList words = splitOptionWords(input.options.Options);
  const std::optional<DvdInput> dvd = dvdInputOf(input);
  // A pipe cannot seek: the worker's input-side start would shift the title's
  // timestamps and lose its pictures. The start is applied on the output side,
  // as is the part of a start that is decoded rather than sought. A start at
  // 0 is no seek at all: an input without timestamps (a raw elementary
  // stream) would lose every picture to it.
  const int64_t decodedStart = decodedStartMicros(input);
  if (dvd || decodedStart > 0 || inputStartMicros(input) == 0) {
    const int64_t sought = inputStartMicros(input) - decodedStart;
    takeOptionValue(words, {"-ss"});
    if (sought > 0) words << "-ss" << secondsText(sought);
  }
  args << words;
  if (audioOnly) args << (keepSubtitles ? QStringList{"-vn", "-dn"} : QStringList{"-vn", "-sn", "-dn"});
  if (dvd) {
    url += QString::number(kFirstFeedDescriptor + feeds.size());
    feeds << input.options.FileName;
    args << "-f" << "mpeg";
    // A subtitle stream is seen only when its first picture comes within the
    // probe; give it more room than the sound and pictures need.
    if (dvd->subtitleId > 0 || keepSubtitles) args << "-probesize" << "64M" << "-analyzeduration" << "120M";
  }
  args << "-i" << url;
  return true;
}

// The input's start (its -ss word), microseconds; 0 when it has none.
int64_t inputStartMicros(const EncoderInput& input) {
  return std::max<int64_t>(0, parseTimeMicros(optionValue(splitOptionWords(input.options.Options), {"-ss"})));
}

// How much of the input's start is dropped after decoding instead of sought:
// a DVD title's whole start, and, for an input whose seeks may land between
// key pictures, the lead that the worker decodes before reaching the start.
int64_t decodedStartMicros(const EncoderInput& input) {
  const int64_t start = inputStartMicros(input);
  if (isDvdInputText(input.options.FileName)) return start;
  return input.facts.seekLandsAnywhere ? std::min(start, kSeekLeadMicros) : 0;
}

// Filters that drop what is decoded before the input's start, ending in ",".
QString startTrimFilter(const EncoderInput& input, bool audio) {
  const int64_t start = decodedStartMicros(input);
  if (start <= 0) return {};
  return audio ? QStringLiteral("atrim=start=%1,asetpts=PTS-STARTPTS,").arg(secondsText(start))
               : QStringLiteral("trim=start=%1,setpts=PTS-STARTPTS,").arg(secondsText(start));
}

// How far into the input its decoded pictures start: what the worker seeks.
int64_t soughtStartMicros(const EncoderInput& input) { return inputStartMicros(input) - decodedStartMicros(input); }

bool copiesPicture(const QStringList& outWords) {
  return optionValue(outWords, {"-vcodec", "-c:v", "-codec:v"}) == QLatin1String("copy");
}

// The picture of input `number` for an output with chosen tracks: mapped
// alone, or with the chosen subtitle drawn in (a text one at the end of the
// -vf chain, a picture one overlaid before it). False with an error text
// when the picture is copied, where nothing can be drawn.
bool appendChosenPicture(QStringList& args, QStringList& outWords, const EncoderInput& input, int number,
                         const SubtitleBurn& burn, QString* errorText) {
  // Once any stream's flags are written, the picture's must be too.
  args << "-disposition:v:0" << "default";
  if (burn.subtitleOrdinal < 0) {
    args << "-map" << QStringLiteral("%1:V:0").arg(number);
    return true;
  }
  if (copiesPicture(outWords)) {
    *errorText = QStringLiteral("A subtitle drawn into the picture needs the picture encoded, not copied.");
    return false;
  }
  const QString chain = takeOptionValue(outWords, kVideoFilterNames);
  if (burn.picture) {
    args << "-filter_complex" << pictureSubtitleGraph(number, burn.subtitleOrdinal, chain) << "-map" << "[v]";
    return true;
  }
  const QString file = workerInputUrl(input.options.FileName, errorText);
  if (file.isEmpty()) return false;
  outWords << "-vf" << chainedFilters(chain, textSubtitleFilter(file, burn.subtitleOrdinal, soughtStartMicros(input)));
  args << "-map" << QStringLiteral("%1:V:0").arg(number);
  return true;
}

// An input's own filters on its decoded picture, ending in ",": in a join,
// where each input is fitted separately, each brings its own tone map.
QString joinedSourceFilters(const EncoderInput& input) {
  return input.options.SourceFilters.isEmpty() ? QString() : input.options.SourceFilters + u',';
}

// The picture of input `number` as a filter pad: a DVD title's deinterlaced
// and subtitled picture comes out of a prelude of its own.
struct VideoSource {
  QString prelude;  // filter graph fragment, empty when none is needed
  QString pad;
};

VideoSource videoSourceOf(const EncoderInput& input, int number) {
  const QString raw = QStringLiteral("[%1:v:0]").arg(number);
  const std::optional<DvdInput> dvd = dvdInputOf(input);
  if (!dvd || (!dvd->deinterlace && dvd->subtitleId == 0)) return {QString(), raw};
  QStringList steps;
  QString pad = raw;
  if (dvd->deinterlace) {
    const QString next = QStringLiteral("[dvd%1i]").arg(number);
    steps << pad + QStringLiteral("yadif") + next;
    pad = next;
  }
  if (dvd->subtitleId > 0) {
    const QString next = QStringLiteral("[dvd%1s]").arg(number);
    steps << QStringLiteral("%1[%2:i:%3]overlay=eof_action=pass%4")
                 .arg(pad).arg(number).arg(hexId(demuxerStreamId(dvd->subtitleId)), next);
    pad = next;
  }
  return {steps.join(u';'), pad};
}

// The stream specifier of the input's sound: a DVD title's chosen stream.
QString audioSpecifierOf(const EncoderInput& input, int number) {
  if (const std::optional<DvdInput> dvd = dvdInputOf(input)) {
    return QStringLiteral("%1:i:%2").arg(number).arg(hexId(demuxerStreamId(dvd->audioId)));
  }
  return QStringLiteral("%1:a:0").arg(number);
}

// A graph that takes the picture of input `number` through its prelude and
// `chain` to the pad "[v]".
QString videoGraphOf(const EncoderInput& input, int number, const QString& chain) {
  const VideoSource source = videoSourceOf(input, number);
  QString graph = source.prelude.isEmpty() ? QString() : source.prelude + u';';
  return graph + source.pad + (chain.isEmpty() ? QStringLiteral("null") : chain) + QStringLiteral("[v]");
}

bool anyDvdInput(const std::vector<EncoderInput>& inputs) {
  return std::any_of(inputs.begin(), inputs.end(),
                     [](const EncoderInput& in) { return isDvdInputText(in.options.FileName); });
}

// The channels a single DVD title's sound is delivered with, as the output's
// channel count unless the output names its own.
void appendDeliveredChannels(QStringList& outWords, const EncoderInput& input) {
  const std::optional<DvdInput> dvd = dvdInputOf(input);
  if (!dvd || dvd->audioChannels <= 0 || outWords.contains(QStringLiteral("-ac"))) return;
  outWords << "-ac" << QString::number(dvd->audioChannels);
}

// Two filter chains run one after the other.
QString chainedFilters(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  return second.isEmpty() ? first : first + u',' + second;
}

// The output's chapter marks as one more input of the worker that writes the
// output, read from the next feed descriptor; `inputNumber` is its place among
// the worker's inputs.
void appendChapterInput(QStringList& args, QStringList& feeds, int inputNumber, const TOutputOptions& output,
                        int64_t totalMicros) {
  if (output.ChapterMarks.empty() || output.Join) return;
  args << "-f" << "ffmetadata" << "-i" << QStringLiteral("pipe:%1").arg(kFirstFeedDescriptor + feeds.size());
  feeds << chapterMetadataText(output.ChapterMarks, totalMicros);
  args << "-map_chapters" << QString::number(inputNumber);
}

RawFrameFormat frameOf(const EncoderInputFacts& facts) {
  RawFrameFormat frame{facts.width, facts.height, facts.rateNum, facts.rateDen};
  if (frame.rateNum <= 0 || frame.rateDen <= 0) {
    frame.rateNum = 25;
    frame.rateDen = 1;
  }
  return frame;
}

}  // namespace

const char* rawPixelsName(RawPixels pixels) { return pixels == RawPixels::Yuv420p ? "yuv420p" : "bgr24"; }

QString chapterMetadataText(const std::vector<ChapterMark>& marks, int64_t totalMicros) {
  QString text = QStringLiteral(";FFMETADATA1\n");
  for (size_t i = 0; i < marks.size(); ++i) {
    const int64_t start = marks[i].startMicros / 1000;
    int64_t end = (i + 1 < marks.size() ? marks[i + 1].startMicros : totalMicros) / 1000;
    if (end <= start) end = start + 1;
    QString title = marks[i].title;
    for (const QChar special : {u'\\', u'=', u';', u'#', u'\n'}) title.replace(special, QStringLiteral("\\") + special);
    text += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n").arg(start).arg(end).arg(title);
  }
  return text;
}

// A worker writes only the part file created for it (exclusively, under a
// random name), so it writes over that file rather than refusing it.
QStringList workerGlobalWords() {
  return {"-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y"};
}

QString workerInputUrl(const QString& inputName, QString* errorText) {
  if (inputName.isEmpty()) {
    if (errorText) *errorText = QStringLiteral("The input file name is empty.");
    return {};
  }
  if (isDvdInputText(inputName)) {
    QString reason;
    if (!parseDvdInputText(inputName, &reason)) {
      if (errorText) *errorText = QStringLiteral("Invalid DVD input \"%1\": %2").arg(inputName, reason);
      return {};
    }
    return QStringLiteral("pipe:");
  }
  return QStringLiteral("file:") + inputName;
}

QString takeOptionValue(QStringList& words, const QStringList& names) {
  QString value;
  for (int i = 0; i < words.size();) {
    if (names.contains(words[i]) && i + 1 < words.size()) {
      value = words[i + 1];
      words.remove(i, 2);
    } else {
      ++i;
    }
  }
  return value;
}

QString optionValue(const QStringList& words, const QStringList& names) {
  QStringList copy = words;
  return takeOptionValue(copy, names);
}

int64_t parseTimeMicros(const QString& text) {
  if (text.trimmed().isEmpty()) return -1;
  int64_t micros = 0;
  const QByteArray bytes = text.trimmed().toUtf8();
  if (av_parse_time(&micros, bytes.constData(), 1) < 0) return -1;
  return micros;
}

int64_t inputSpanMicros(const EncoderInput& input) {
  const QStringList words = splitOptionWords(input.options.Options);
  const int64_t start = std::max<int64_t>(0, parseTimeMicros(optionValue(words, {"-ss"})));
  const int64_t length = parseTimeMicros(optionValue(words, {"-t"}));
  int64_t span = input.facts.durationMicros > 0 ? std::max<int64_t>(0, input.facts.durationMicros - start) : 0;
  if (length >= 0) span = span > 0 ? std::min(span, length) : length;
  return span;
}

RawFrameFormat joinFrameOf(const std::vector<EncoderInput>& inputs, const TOutputOptions& output) {
  RawFrameFormat frame = inputs.empty() ? RawFrameFormat{} : frameOf(inputs.front().facts);
  if (output.JoinFrame.isSet()) {
    frame.width = output.JoinFrame.width;
    frame.height = output.JoinFrame.height;
  }
  // The join brings every input to the rate the output is written at: a
  // second change of rate after the join would move pictures off their sound.
  AVRational rate{0, 1};
  const QByteArray asked = optionValue(splitOptionWords(output.Options), {"-r"}).toLatin1();
  if (!asked.isEmpty() && av_parse_video_rate(&rate, asked.constData()) >= 0 && rate.num > 0 && rate.den > 0) {
    frame.rateNum = rate.num;
    frame.rateDen = rate.den;
  }
  return frame;
}

JoinGraph joinGraph(const std::vector<EncoderInput>& inputs, int firstInput, bool wantVideo, bool wantAudio,
                    const QString& videoChainAfter, const RawFrameFormat& frame) {
  JoinGraph result;
  if (inputs.empty()) return result;
  const EncoderInputFacts& first = inputs.front().facts;
  result.hasVideo = wantVideo && first.hasVideo;
  result.hasAudio = wantAudio && std::any_of(inputs.begin(), inputs.end(),
                                             [](const EncoderInput& in) { return in.facts.hasAudio; });
  if (!result.hasVideo && !result.hasAudio) return result;

  const QString size = QStringLiteral("%1x%2").arg(frame.width).arg(frame.height);
  const QString rate = rateText(frame.rateNum, frame.rateDen);
  const auto soundSource = std::find_if(inputs.begin(), inputs.end(),
                                        [](const EncoderInput& in) { return in.facts.hasAudio; });
  const int sampleRate =
      soundSource != inputs.end() && soundSource->facts.sampleRate > 0 ? soundSource->facts.sampleRate : 44100;
  const QString layout = layoutFor(soundSource != inputs.end() ? soundSource->facts.channels : 2);

  // Several sound tracks when the first input names them; every input then
  // brings one stream or silence for each.
  const int audioTracks = std::max<int>(1, int(inputs.front().options.JoinedAudioStreams.size()));
  QStringList parts;
  QString concatInputs;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const EncoderInputFacts& facts = inputs[i].facts;
    const int number = firstInput + static_cast<int>(i);
    const QString seconds = secondsText(inputSpanMicros(inputs[i]));
    if (result.hasVideo) {
      const QString label = QStringLiteral("[v%1]").arg(i);
      if (facts.hasVideo) {
        const VideoSource source = videoSourceOf(inputs[i], number);
        if (!source.prelude.isEmpty()) parts << source.prelude;
        // What lies before the start is dropped before the tone map spends
        // work on it. Square pixels first, so that the fit keeps the display
        // aspect; the worker has already turned rotated pictures upright.
        parts << QStringLiteral("%1%2scale=iw*sar:ih,setsar=1,scale=%3:%4:force_original_aspect_ratio=decrease,"
                                "pad=%3:%4:(ow-iw)/2:(oh-ih)/2:color=black,setsar=1,fps=%5:start_time=0%6")
                     .arg(source.pad, startTrimFilter(inputs[i], false) + joinedSourceFilters(inputs[i]))
                     .arg(frame.width).arg(frame.height).arg(rate, label);
      } else {
        parts << QStringLiteral("color=c=black:s=%1:r=%2:d=%3,setsar=1%4").arg(size, rate, seconds, label);
      }
      concatInputs += label;
    }
    for (int track = 0; result.hasAudio && track < audioTracks; ++track) {
      const std::vector<int>& streams = inputs[i].options.JoinedAudioStreams;
      const QString label = inputs.front().options.JoinedAudioStreams.empty()
                                ? QStringLiteral("[a%1]").arg(i)
                                : QStringLiteral("[a%1_%2]").arg(i).arg(track);
      const bool has = facts.hasAudio && (streams.empty() || (size_t(track) < streams.size() && streams[track] >= 0));
      if (has) {
        const QString source = streams.empty() ? audioSpecifierOf(inputs[i], number)
                                               : QStringLiteral("%1:%2").arg(number).arg(streams[track]);
        // Placed by its timestamps from the input's zero, as the picture is
        // by fps, so that each input keeps its own picture's time.
        parts << QStringLiteral("[%1]%2%3,aresample=%4,aformat=channel_layouts=%5%6")
                     .arg(source, startTrimFilter(inputs[i], true), QLatin1String(kSoundByTimestamps))
                     .arg(sampleRate).arg(layout, label);
      } else {
        parts << QStringLiteral("anullsrc=r=%1:cl=%2,atrim=duration=%3%4").arg(sampleRate).arg(layout, seconds, label);
      }
      concatInputs += label;
    }
  }
  const bool chained = result.hasVideo && !videoChainAfter.isEmpty();
  QString concat = QStringLiteral("%1concat=n=%2:v=%3:a=%4")
                       .arg(concatInputs)
                       .arg(inputs.size())
                       .arg(result.hasVideo ? 1 : 0)
                       .arg(result.hasAudio ? audioTracks : 0);
  if (result.hasVideo) concat += chained ? QStringLiteral("[vc]") : QStringLiteral("[v]");
  if (result.hasAudio) {
    if (inputs.front().options.JoinedAudioStreams.empty()) {
      result.audioLabels = {QStringLiteral("[a]")};
    } else {
      for (int track = 0; track < audioTracks; ++track) result.audioLabels << QStringLiteral("[a%1]").arg(track);
    }
    concat += result.audioLabels.join(QString());
  }
  parts << concat;
  if (chained) parts << QStringLiteral("[vc]%1[v]").arg(videoChainAfter);
  result.graph = parts.join(u';');
  return result;
}

EncoderTaskPlan planEncoderTask(const std::vector<EncoderInput>& inputs, const TOutputOptions& output,
                                const QString& workerOutputPath, const EncoderPlanServices& services) {
  EncoderTaskPlan plan;
  if (inputs.empty()) {
    plan.errorText = QStringLiteral("The task has no input.");
    return plan;
  }
  const bool join = output.Join && inputs.size() > 1;
  if (inputs.size() > 1 && !output.Join) {
    plan.errorText = QStringLiteral("A task with several inputs needs a joined output.");
    return plan;
  }
  if (output.VideoInputHook && output.VideoOutputHook) {
    plan.errorText = QStringLiteral("A task hooks its pictures either before or after scaling, not both.");
    return plan;
  }

  if (!output.TrackRefusal.isEmpty()) {
    plan.errorText = output.TrackRefusal;
    return plan;
  }
  // Chosen tracks are the single input's; a join picks its own.
  const bool chosenTracks = output.TracksChosen && !join;

  QStringList outWords = splitOptionWords(output.Options);
  const QString outputUrl = QStringLiteral("file:") + workerOutputPath;
  const EncoderInputFacts& first = inputs.front().facts;
  const bool outputHasVideo = first.hasVideo && !outWords.contains(QStringLiteral("-vn"));
  const bool outputHasAudio = !outWords.contains(QStringLiteral("-an")) &&
                              std::any_of(inputs.begin(), inputs.end(),
                                          [](const EncoderInput& in) { return in.facts.hasAudio; });
  if (outputHasVideo) {
    if (output.VideoInputHook) plan.hook = HookSide::Input;
    if (output.VideoOutputHook) plan.hook = HookSide::Output;
  }

  // Encoded sound is placed by its own timestamps: gaps and overlaps in the
  // source (stream-copied joins, captures) would otherwise move every later
  // sound off its picture, as the samples are counted. A join places each
  // input's sound in its graph.
  QString audioChain = takeOptionValue(outWords, kAudioFilterNames);
  const bool soundEncoded = outputHasAudio && optionValue(outWords, kAudioCodecNames) != QLatin1String("copy");
  if (soundEncoded && !join) audioChain = chainedFilters(QLatin1String(kSoundByTimestamps), audioChain);

  if (join) {
    // An output duration belongs to the one row whose options named the file,
    // never to the joined whole.
    takeOptionValue(outWords, {"-t"});
    for (const EncoderInput& input : inputs) plan.expectedTotalMicros += inputSpanMicros(input);
  } else {
    plan.expectedTotalMicros = inputSpanMicros(inputs.front());
    const int64_t length = parseTimeMicros(optionValue(outWords, {"-t"}));
    if (length > 0) plan.expectedTotalMicros = plan.expectedTotalMicros > 0
                                                   ? std::min(plan.expectedTotalMicros, length)
                                                   : length;
  }

  // The source's own filters come first, on the decoded picture.
  const QString sourceFilters = join ? QString() : output.SourceFilters;
  const bool dvd = anyDvdInput(inputs);
  if (plan.hook == HookSide::None) {
    if (!sourceFilters.isEmpty()) {
      const QString chain = takeOptionValue(outWords, kVideoFilterNames);
      outWords << "-vf" << chainedFilters(sourceFilters, chain);
    }
    QStringList args = workerGlobalWords() + progressWords();
    QStringList feeds;
    for (const EncoderInput& input : inputs) {
      if (!appendInput(args, feeds, input, false, &plan.errorText, chosenTracks && keepsSubtitleTracks(output))) return plan;
    }
    appendChapterInput(args, feeds, int(inputs.size()), output, plan.expectedTotalMicros);
    if (dvd && !join) {
      // A title's streams are named: its other sound and subtitle streams
      // must not reach the output.
      const EncoderInput& title = inputs.front();
      if (outputHasVideo) {
        const VideoSource source = videoSourceOf(title, 0);
        if (source.prelude.isEmpty()) {
          args << "-map" << "0:v:0";
        } else {
          args << "-filter_complex" << videoGraphOf(title, 0, takeOptionValue(outWords, kVideoFilterNames))
               << "-map" << "[v]";
        }
      }
      if (chosenTracks) {
        if (outputHasVideo) args << "-disposition:v:0" << "default";
        args << trackMapWords(output, 0, outputHasAudio, {});
        if (outputHasAudio) appendDeliveredChannels(outWords, title);
      } else if (outputHasAudio) {
        args << "-map" << audioSpecifierOf(title, 0);
        appendDeliveredChannels(outWords, title);
      }
    }
    QStringList trackWords;
    if (chosenTracks && dvd) {
      trackWords = trackMetadataWords(output, outputHasAudio);
    } else if (chosenTracks) {
      if (outputHasVideo &&
          !appendChosenPicture(args, outWords, inputs.front(), 0, output.Burn, &plan.errorText)) {
        return plan;
      }
      args << trackMapWords(output, 0, outputHasAudio, {});
      trackWords = trackMetadataWords(output, outputHasAudio);
    }
    if (!join && decodedStartMicros(inputs.front()) > 0) {
      args << "-ss" << secondsText(decodedStartMicros(inputs.front()));
    }
    if (join) {
      const QString chain = takeOptionValue(outWords, kVideoFilterNames);
      const JoinGraph graph = joinGraph(inputs, 0, outputHasVideo, outputHasAudio, chain, joinFrameOf(inputs, output));
      if (graph.graph.isEmpty()) {
        plan.errorText = QStringLiteral("The inputs hold nothing to join.");
        return plan;
      }
      args << "-filter_complex" << graph.graph;
      if (graph.hasVideo) args << "-map" << "[v]";
      for (const QString& label : graph.audioLabels) args << "-map" << label;
      if (graph.audioLabels.size() > 1) trackWords = trackMetadataWords(output, true);
    }
    if (!join && !audioChain.isEmpty()) outWords << "-af" << audioChain;
    args << outWords << trackWords << outputUrl;
    plan.workers.push_back(args);
    plan.feeds.push_back(feeds);
    return plan;
  }

  // Hooked: the first worker decodes (and, on the output side, filters) to
  // raw BGR; the second encodes those frames with the sound of the inputs.
  const QString chain = plan.hook == HookSide::Output ? takeOptionValue(outWords, kVideoFilterNames) : QString();
  const RawFrameFormat sourceFrame = join ? joinFrameOf(inputs, output) : frameOf(first);
  plan.frame = sourceFrame;
  if (!chain.isEmpty()) {
    if (!services.filterOutput || !services.filterOutput(chain, sourceFrame, &plan.frame, &plan.errorText)) {
      if (plan.errorText.isEmpty()) plan.errorText = QStringLiteral("The video filters cannot be set up.");
      return plan;
    }
  }
  if (plan.frame.width <= 0 || plan.frame.height <= 0) {
    plan.errorText = QStringLiteral("The picture size of the input is not known.");
    return plan;
  }

  QStringList decode = workerGlobalWords();
  QStringList decodeFeeds;
  for (const EncoderInput& input : inputs) {
    if (!appendInput(decode, decodeFeeds, input, false, &plan.errorText)) return plan;
  }
  if (join) {
    decode << "-filter_complex" << joinGraph(inputs, 0, true, false, chain, sourceFrame).graph << "-map" << "[v]";
  } else if (!videoSourceOf(inputs.front(), 0).prelude.isEmpty()) {
    decode << "-filter_complex" << videoGraphOf(inputs.front(), 0, chainedFilters(sourceFilters, chain)) << "-map"
           << "[v]";
    const QString length = optionValue(outWords, {"-t"});
    if (!length.isEmpty()) decode << "-t" << length;
  } else if (chosenTracks && output.Burn.subtitleOrdinal >= 0) {
    QStringList decodeWords{"-vf", chainedFilters(sourceFilters, chain)};
    if (!appendChosenPicture(decode, decodeWords, inputs.front(), 0, output.Burn, &plan.errorText)) return plan;
    if (!optionValue(decodeWords, kVideoFilterNames).isEmpty()) decode << "-vf" << optionValue(decodeWords, kVideoFilterNames);
    const QString length = optionValue(outWords, {"-t"});
    if (!length.isEmpty()) decode << "-t" << length;
  } else {
    decode << "-map" << "0:v:0";
    const QString decodeChain = chainedFilters(sourceFilters, chain);
    if (!decodeChain.isEmpty()) decode << "-vf" << decodeChain;
    const QString length = optionValue(outWords, {"-t"});
    if (!length.isEmpty()) decode << "-t" << length;
  }
  if (!join && decodedStartMicros(inputs.front()) > 0) {
    decode << "-ss" << secondsText(decodedStartMicros(inputs.front()));
  }
  chooseRawPixels(plan.frame, outWords, output.FileName, services);
  decode << rawOutputWords(plan.frame);

  QStringList encode = workerGlobalWords() + progressWords() + rawInputWords(plan.frame);
  QStringList encodeFeeds;
  const bool keepSubtitles = chosenTracks && keepsSubtitleTracks(output);
  if (outputHasAudio || keepSubtitles) {
    for (const EncoderInput& input : inputs) {
      if (!appendInput(encode, encodeFeeds, input, true, &plan.errorText, keepSubtitles)) return plan;
    }
  }
  appendChapterInput(encode, encodeFeeds, outputHasAudio ? 1 + int(inputs.size()) : 1, output,
                     plan.expectedTotalMicros);
  encode << "-map" << "0:v:0";
  QStringList trackWords;
  if (chosenTracks) {
    // A trim's sound filters run in each track's graph, where -af cannot reach.
    const QString trim = startTrimFilter(inputs.front(), true);
    if (!trim.isEmpty()) {
      encode << trackMapWords(output, 1, outputHasAudio,
                              audioChain.isEmpty() ? trim : trim + audioChain + QLatin1Char(','));
      audioChain.clear();
    } else {
      encode << trackMapWords(output, 1, outputHasAudio, {});
    }
    trackWords = trackMetadataWords(output, outputHasAudio);
    if (dvd && outputHasAudio) appendDeliveredChannels(outWords, inputs.front());
  } else if (outputHasAudio) {
    if (join) {
      const JoinGraph graph = joinGraph(inputs, 1, false, true, {}, sourceFrame);
      encode << "-filter_complex" << graph.graph;
      for (const QString& label : graph.audioLabels) encode << "-map" << label;
      if (graph.audioLabels.size() > 1) trackWords = trackMetadataWords(output, true);
    } else {
      const QString trim = startTrimFilter(inputs.front(), true);
      if (!trim.isEmpty()) {
        encode << "-filter_complex"
               << QStringLiteral("[%1]%2%3[a]")
                      .arg(audioSpecifierOf(inputs.front(), 1), trim,
                           audioChain.isEmpty() ? QStringLiteral("anull") : audioChain)
               << "-map" << "[a]";
        audioChain.clear();
      } else if (dvd) {
        encode << "-map" << audioSpecifierOf(inputs.front(), 1);
      } else {
        encode << "-map" << "1:a:0?";
      }
      if (dvd) appendDeliveredChannels(outWords, inputs.front());
    }
  }
  if (!join && !audioChain.isEmpty()) outWords << "-af" << audioChain;
  encode << outWords << trackWords;
  // Raw BGR input would otherwise lead the encoder to a 4:4:4 picture.
  if (!outWords.contains(QStringLiteral("-pix_fmt")) && services.encoderTakesYuv420p &&
      services.encoderTakesYuv420p(outWords, output.FileName)) {
    encode << "-pix_fmt" << "yuv420p";
  }
  encode << outputUrl;
  plan.workers = {decode, encode};
  plan.feeds = {decodeFeeds, encodeFeeds};
  return plan;
}

}  // namespace ferrowind
