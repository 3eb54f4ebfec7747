#include "media/transcode/EncoderPlan.h"

#include "dvdtitles/DvdInputText.h"
#include "conversion/OutputWords.h"
#include "media/transcode/TrackWords.h"

extern "C" {
#include <libavutil/parseutils.h>
}

#include <algorithm>
#include <optional>

namespace ferrowind {

namespace {

// Sound placed by its timestamps from the input's zero: gaps filled,
// overlaps dropped, small drifts stretched (up to 1000 samples a second).
constexpr const char* kSoundByTimestamps = "aresample=async=1000:first_pts=0";

QString rateText(int num, int den) {
  if (num <= 0 || den <= 0) return QStringLiteral("25");
  return den == 1 ? QString::number(num) : QStringLiteral("%1/%2").arg(num).arg(den);
}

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
void chooseRawPixels(RawFrameFormat& frame, const TOutputOptions& out, const EncoderPlanServices& services) {
  const bool even = frame.width % 2 == 0 && frame.height % 2 == 0;
  const QString& asked = out.Video.pixelFormat;
  const bool encoderTakesYuv420p =
      asked.isEmpty() ? services.encoderTakesYuv420p && services.encoderTakesYuv420p(out)
                      : asked == QLatin1String("yuv420p");
  frame.decoded = even ? RawPixels::Yuv420p : RawPixels::Bgr24;
  frame.encoded = even && encoderTakesYuv420p ? RawPixels::Yuv420p : RawPixels::Bgr24;
}

QStringList progressWords() { return {"-progress", "pipe:1"}; }

const std::optional<DvdInput>& dvdInputOf(const EncoderInput& input) { return input.options.DvdTitle; }

QString hexId(int id) { return QStringLiteral("0x%1").arg(id, 0, 16); }

int64_t inputStartMicros(const EncoderInput& input);
int64_t decodedStartMicros(const EncoderInput& input);
int64_t soughtStartMicros(const EncoderInput& input);
QString chainedFilters(const QString& first, const QString& second);
QString takeVideoChain(TOutputOptions& out);

// The input's own words and its "-i" pair; `audioOnly` keeps the demuxer from
// handing over pictures nobody reads. A DVD title is read from the next feed
// descriptor of the worker as a program stream.
bool appendInput(QStringList& args, std::vector<WorkerFeed>& feeds, const EncoderInput& input, bool audioOnly,
                 QString* errorText, bool keepSubtitles = false) {
  QString url = workerInputUrl(input.options, errorText);
  if (url.isEmpty()) return false;
  const std::optional<DvdInput> dvd = dvdInputOf(input);
  // A pipe cannot seek: the worker's input-side start would shift the title's
  // timestamps and lose its pictures. The start is applied on the output side,
  // as is the part of a start that is decoded rather than sought. A start at
  // 0 is no seek at all: an input without timestamps (a raw elementary
  // stream) would lose every picture to it.
  const int64_t sought = soughtStartMicros(input);
  if (sought > 0) args << "-ss" << secondsText(sought);
  args << inputWords(input.options);
  if (audioOnly) args << (keepSubtitles ? QStringList{"-vn", "-dn"} : QStringList{"-vn", "-sn", "-dn"});
  if (dvd) {
    url += QString::number(kFirstFeedDescriptor + feeds.size());
    feeds.push_back(WorkerFeed{*dvd, {}});
    args << "-f" << "mpeg";
    // A subtitle stream is seen only when its first picture comes within the
    // probe; give it more room than the sound and pictures need.
    if (dvd->subtitleId > 0 || keepSubtitles) args << "-probesize" << "64M" << "-analyzeduration" << "120M";
  }
  args << "-i" << url;
  return true;
}

// The input's start, microseconds.
int64_t inputStartMicros(const EncoderInput& input) { return std::max<int64_t>(0, input.options.StartMicros); }

// How much of the input's start is dropped after decoding instead of sought:
// a DVD title's whole start, and, for an input whose seeks may land between
// key pictures, the lead that the worker decodes before reaching the start.
int64_t decodedStartMicros(const EncoderInput& input) {
  const int64_t start = inputStartMicros(input);
  if (input.options.DvdTitle) return start;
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

bool copiesPicture(const TOutputOptions& out) { return out.Video.codec == QLatin1String("copy"); }

// The picture of input `number` for an output with chosen tracks: mapped
// alone, or with the chosen subtitle drawn in (a text one at the end of the
// -vf chain, a picture one overlaid before it). False with an error text
// when the picture is copied, where nothing can be drawn.
bool appendChosenPicture(QStringList& args, TOutputOptions& out, const EncoderInput& input, int number,
                         const SubtitleBurn& burn, QString* errorText) {
  // Once any stream's flags are written, the picture's must be too.
  args << "-disposition:v:0" << "default";
  if (burn.subtitleOrdinal < 0) {
    args << "-map" << QStringLiteral("%1:V:0").arg(number);
    return true;
  }
  if (copiesPicture(out)) {
    *errorText = QStringLiteral("A subtitle drawn into the picture needs the picture encoded, not copied.");
    return false;
  }
  const QString chain = takeVideoChain(out);
  if (burn.picture) {
    args << "-filter_complex" << pictureSubtitleGraph(number, burn.subtitleOrdinal, chain) << "-map" << "[v]";
    return true;
  }
  const QString file = workerInputUrl(input.options, errorText);
  if (file.isEmpty()) return false;
  // Its lines are timed by the file's own clock, which the pictures lose.
  out.Video.filters = QStringList{chainedFilters(
      chain, textSubtitleFilter(file, burn.subtitleOrdinal, soughtStartMicros(input) + input.facts.startMicros))};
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
                     [](const EncoderInput& in) { return in.options.DvdTitle.has_value(); });
}

// The channels a single DVD title's sound is delivered with, as the output's
// channel count unless the output names its own.
void appendDeliveredChannels(TOutputOptions& out, const EncoderInput& input) {
  const std::optional<DvdInput> dvd = dvdInputOf(input);
  if (!dvd || dvd->audioChannels <= 0 || out.Audio.channels > 0) return;
  out.Audio.channels = dvd->audioChannels;
}

// Two filter chains run one after the other.
QString chainedFilters(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  return second.isEmpty() ? first : first + u',' + second;
}

// The output's picture filters as one chain, taken from the output: the step
// that takes them places them itself.
QString takeVideoChain(TOutputOptions& out) {
  const QString chain = out.Video.filters.join(u',');
  out.Video.filters.clear();
  return chain;
}

// The output's chapter marks as one more input of the worker that writes the
// output, read from the next feed descriptor; `inputNumber` is its place among
// the worker's inputs.
void appendChapterInput(QStringList& args, std::vector<WorkerFeed>& feeds, int inputNumber, const TOutputOptions& output,
                        int64_t totalMicros) {
  if (output.ChapterMarks.empty() || output.Join) return;
  args << "-f" << "ffmetadata" << "-i" << QStringLiteral("pipe:%1").arg(kFirstFeedDescriptor + feeds.size());
  feeds.push_back(WorkerFeed{std::nullopt, chapterMetadataText(output.ChapterMarks, totalMicros)});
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

QString workerInputUrl(const TInputOptions& input, QString* errorText) {
  if (input.DvdTitle) return QStringLiteral("pipe:");
  if (input.FileName.isEmpty()) {
    if (errorText) *errorText = QStringLiteral("The input file name is empty.");
    return {};
  }
  return QStringLiteral("file:") + input.FileName;
}

int64_t inputSpanMicros(const EncoderInput& input) {
  const int64_t start = std::max<int64_t>(0, input.options.StartMicros);
  const int64_t length = input.options.SpanMicros;
  int64_t span = input.facts.durationMicros > 0 ? std::max<int64_t>(0, input.facts.durationMicros - start) : 0;
  if (length > 0) span = span > 0 ? std::min(span, length) : length;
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
  const QByteArray asked = output.Video.frameRate.toLatin1();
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
        const QString source = streams.empty()           ? audioSpecifierOf(inputs[i], number)
                               : dvdInputOf(inputs[i]) ? QStringLiteral("%1:i:%2").arg(number).arg(hexId(streams[track]))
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

namespace {

// What every worker of a task shares: the inputs, the output, what is left of
// it for its words (`out`: the steps take what they place themselves) and what
// reaches the output.
struct TaskShape {
  const std::vector<EncoderInput>& inputs;
  const TOutputOptions& output;
  TOutputOptions out;
  QString outputUrl;
  bool join = false;
  bool dvd = false;
  bool outputHasVideo = false;
  bool outputHasAudio = false;
  // The source's own filters, run first on the decoded picture; a joined
  // task's inputs bring their own.
  QString sourceFilters;
  // The output's sound filters; a join places each input's sound in its graph.
  QString audioChain;
  // The item chose its tracks: the single input's (a join picks its own).
  bool chosenTracks = false;
};

QString refusalOf(const std::vector<EncoderInput>& inputs, const TOutputOptions& output) {
  if (inputs.empty()) return QStringLiteral("The task has no input.");
  if (inputs.size() > 1 && !output.Join) return QStringLiteral("A task with several inputs needs a joined output.");
  if (output.VideoInputHook && output.VideoOutputHook) {
    return QStringLiteral("A task hooks its pictures either before or after scaling, not both.");
  }
  return output.TrackRefusal;
}

TaskShape shapeOf(const std::vector<EncoderInput>& inputs, const TOutputOptions& output,
                  const QString& workerOutputPath) {
  TaskShape shape{inputs, output, output, QStringLiteral("file:") + workerOutputPath,
                  false, false, false, false, QString(), QString(), false};
  shape.join = output.Join && inputs.size() > 1;
  shape.chosenTracks = output.TracksChosen && !shape.join;
  shape.dvd = anyDvdInput(inputs);
  shape.outputHasVideo = inputs.front().facts.hasVideo && !output.Video.none;
  shape.outputHasAudio = !output.Audio.none &&
                         std::any_of(inputs.begin(), inputs.end(),
                                     [](const EncoderInput& in) { return in.facts.hasAudio; });
  shape.sourceFilters = shape.join ? QString() : output.SourceFilters;
  // Encoded sound is placed by its own timestamps: gaps and overlaps in the
  // source (stream-copied joins, captures) would otherwise move every later
  // sound off its picture, as the samples are counted.
  shape.audioChain = std::exchange(shape.out.Audio.filters, QString());
  const bool soundEncoded = shape.outputHasAudio && output.Audio.codec != QLatin1String("copy");
  if (soundEncoded && !shape.join) shape.audioChain = chainedFilters(QLatin1String(kSoundByTimestamps), shape.audioChain);
  return shape;
}

HookSide hookOf(const TaskShape& shape) {
  if (!shape.outputHasVideo) return HookSide::None;
  if (shape.output.VideoInputHook) return HookSide::Input;
  return shape.output.VideoOutputHook ? HookSide::Output : HookSide::None;
}

// How long the output runs: a joined output the inputs one after another (an
// output length belongs to the one row whose options named the file, never
// to the joined whole, and goes); a single one its input's span, cut by the
// output's own length.
int64_t plannedTotalMicros(TaskShape& shape) {
  int64_t total = 0;
  if (shape.join) {
    shape.out.LengthMicros.reset();
    for (const EncoderInput& input : shape.inputs) total += inputSpanMicros(input);
    return total;
  }
  total = inputSpanMicros(shape.inputs.front());
  const int64_t length = shape.out.LengthMicros.value_or(0);
  if (length > 0) total = total > 0 ? std::min(total, length) : length;
  return total;
}

// A single title's streams are named: its other sound and subtitle streams
// must not reach the output.
void appendTitleMaps(QStringList& args, TaskShape& shape) {
  const EncoderInput& title = shape.inputs.front();
  if (shape.outputHasVideo) {
    const VideoSource source = videoSourceOf(title, 0);
    if (source.prelude.isEmpty()) {
      args << "-map" << "0:v:0";
    } else {
      args << "-filter_complex" << videoGraphOf(title, 0, takeVideoChain(shape.out)) << "-map" << "[v]";
    }
  }
  if (shape.chosenTracks) {
    if (shape.outputHasVideo) args << "-disposition:v:0" << "default";
    args << trackMapWords(shape.output, 0, shape.outputHasAudio, {});
    if (shape.outputHasAudio) appendDeliveredChannels(shape.out, title);
  } else if (shape.outputHasAudio) {
    args << "-map" << audioSpecifierOf(title, 0);
    appendDeliveredChannels(shape.out, title);
  }
}

// Whether the chosen tracks keep subtitle streams, which the inputs must then
// hand over.
bool keepsChosenSubtitles(const TaskShape& shape) { return shape.chosenTracks && keepsSubtitleTracks(shape.output); }

// The joined subtitle tracks as inputs of the worker from input number
// `firstNumber` on: each track one Matroska stream that we assemble from the
// inputs' spans, placed at each input's start in the joined output. Its
// timestamps are taken as they are (no shift to the stream's first one), so
// that a track whose first lines come late stays in step. Returns the -map words.
QStringList appendJoinedSubtitleInputs(QStringList& args, std::vector<WorkerFeed>& feeds,
                                       const std::vector<EncoderInput>& inputs, int firstNumber) {
  QStringList maps;
  const size_t tracks = inputs.front().options.JoinedSubtitleStreams.size();
  for (size_t track = 0; track < tracks; ++track) {
    WorkerFeed feed;
    int64_t offset = 0;
    for (const EncoderInput& input : inputs) {
      const std::vector<int>& streams = input.options.JoinedSubtitleStreams;
      const int64_t span = inputSpanMicros(input);
      if (track < streams.size() && streams[track] >= 0 && !input.options.DvdTitle) {
        feed.subtitlePieces.push_back(
            SubtitlePiece{input.options.FileName, streams[track], inputStartMicros(input), span, offset});
      }
      offset += span;
    }
    args << "-seek_timestamp" << "1" << "-f" << "matroska" << "-i"
         << QStringLiteral("pipe:%1").arg(kFirstFeedDescriptor + feeds.size());
    feeds.push_back(std::move(feed));
    maps << "-map" << QStringLiteral("%1:0").arg(firstNumber + int(track));
  }
  return maps;
}

// The words of a join's chosen tracks: their codecs, languages and flags,
// the picture's flag beside them.
QStringList joinedTrackWords(const TaskShape& shape, bool hasVideo) {
  if (shape.inputs.front().options.JoinedAudioStreams.empty() &&
      shape.inputs.front().options.JoinedSubtitleStreams.empty()) {
    return {};
  }
  QStringList words;
  if (hasVideo) words << "-disposition:v:0" << "default";
  return words + trackMetadataWords(shape.output, shape.outputHasAudio);
}

// One worker reads the inputs and writes the output.
void planSingleWorker(TaskShape& shape, EncoderTaskPlan& plan) {
  const std::vector<EncoderInput>& inputs = shape.inputs;
  if (!shape.sourceFilters.isEmpty()) {
    shape.out.Video.filters = QStringList{chainedFilters(shape.sourceFilters, takeVideoChain(shape.out))};
  }
  QStringList args = workerGlobalWords() + progressWords();
  std::vector<WorkerFeed> feeds;
  for (const EncoderInput& input : inputs) {
    if (!appendInput(args, feeds, input, false, &plan.errorText, keepsChosenSubtitles(shape))) return;
  }
  appendChapterInput(args, feeds, int(inputs.size()), shape.output, plan.expectedTotalMicros);
  const QStringList joinedSubtitleMaps =
      shape.join ? appendJoinedSubtitleInputs(args, feeds, inputs, int(inputs.size())) : QStringList();
  if (shape.dvd && !shape.join) appendTitleMaps(args, shape);
  QStringList trackWords;
  if (shape.chosenTracks && !shape.dvd) {
    if (shape.outputHasVideo &&
        !appendChosenPicture(args, shape.out, inputs.front(), 0, shape.output.Burn, &plan.errorText)) {
      return;
    }
    args << trackMapWords(shape.output, 0, shape.outputHasAudio, {});
  }
  if (shape.chosenTracks) trackWords = trackMetadataWords(shape.output, shape.outputHasAudio);
  if (!shape.join && decodedStartMicros(inputs.front()) > 0) {
    args << "-ss" << secondsText(decodedStartMicros(inputs.front()));
  }
  if (shape.join) {
    const QString chain = takeVideoChain(shape.out);
    const JoinGraph graph = joinGraph(inputs, 0, shape.outputHasVideo, shape.outputHasAudio, chain,
                                      joinFrameOf(inputs, shape.output));
    if (graph.graph.isEmpty()) {
      plan.errorText = QStringLiteral("The inputs hold nothing to join.");
      return;
    }
    args << "-filter_complex" << graph.graph;
    if (graph.hasVideo) args << "-map" << "[v]";
    for (const QString& label : graph.audioLabels) args << "-map" << label;
    args << joinedSubtitleMaps;
    trackWords = joinedTrackWords(shape, graph.hasVideo);
  }
  if (!shape.join) shape.out.Audio.filters = shape.audioChain;
  args << outputWords(shape.out) << trackWords << shape.outputUrl;
  plan.workers.push_back(args);
  plan.feeds.push_back(feeds);
}

// The first worker of a hooked pair: decodes (and, for the output-side hook,
// filters) to raw BGR frames of `plan.frame` on its standard output.
bool planDecodeWorker(const TaskShape& shape, const QString& chain, const RawFrameFormat& sourceFrame,
                      const EncoderPlanServices& services, EncoderTaskPlan& plan) {
  const std::vector<EncoderInput>& inputs = shape.inputs;
  QStringList decode = workerGlobalWords();
  std::vector<WorkerFeed> feeds;
  for (const EncoderInput& input : inputs) {
    if (!appendInput(decode, feeds, input, false, &plan.errorText)) return false;
  }
  const QStringList length =
      shape.out.LengthMicros ? QStringList{"-t", secondsText(*shape.out.LengthMicros)} : QStringList();
  if (shape.join) {
    decode << "-filter_complex" << joinGraph(inputs, 0, true, false, chain, sourceFrame).graph << "-map" << "[v]";
  } else if (!videoSourceOf(inputs.front(), 0).prelude.isEmpty()) {
    decode << "-filter_complex" << videoGraphOf(inputs.front(), 0, chainedFilters(shape.sourceFilters, chain))
           << "-map" << "[v]";
    decode << length;
  } else if (shape.chosenTracks && shape.output.Burn.subtitleOrdinal >= 0) {
    TOutputOptions decoded;
    const QString decodeChain = chainedFilters(shape.sourceFilters, chain);
    if (!decodeChain.isEmpty()) decoded.Video.filters = QStringList{decodeChain};
    if (!appendChosenPicture(decode, decoded, inputs.front(), 0, shape.output.Burn, &plan.errorText)) {
      return false;
    }
    const QString burnChain = decoded.Video.filters.join(u',');
    if (!burnChain.isEmpty()) decode << "-vf" << burnChain;
    decode << length;
  } else {
    decode << "-map" << "0:v:0";
    const QString decodeChain = chainedFilters(shape.sourceFilters, chain);
    if (!decodeChain.isEmpty()) decode << "-vf" << decodeChain;
    decode << length;
  }
  if (!shape.join && decodedStartMicros(inputs.front()) > 0) {
    decode << "-ss" << secondsText(decodedStartMicros(inputs.front()));
  }
  chooseRawPixels(plan.frame, shape.out, services);
  decode << rawOutputWords(plan.frame);
  plan.workers.push_back(decode);
  plan.feeds.push_back(feeds);
  return true;
}

// The sound of the second worker of a hooked pair, whose input 0 is the raw
// picture: the inputs joined, or the one input's sound from its start.
// Returns the track words that name several joined sound tracks.
QStringList appendHookedSound(QStringList& encode, TaskShape& shape, const RawFrameFormat& sourceFrame) {
  const std::vector<EncoderInput>& inputs = shape.inputs;
  if (shape.join) {
    const JoinGraph graph = joinGraph(inputs, 1, false, true, {}, sourceFrame);
    encode << "-filter_complex" << graph.graph;
    for (const QString& label : graph.audioLabels) encode << "-map" << label;
    return {};
  }
  const QString trim = startTrimFilter(inputs.front(), true);
  if (!trim.isEmpty()) {
    encode << "-filter_complex"
           << QStringLiteral("[%1]%2%3[a]")
                  .arg(audioSpecifierOf(inputs.front(), 1), trim,
                       shape.audioChain.isEmpty() ? QStringLiteral("anull") : shape.audioChain)
           << "-map" << "[a]";
    shape.audioChain.clear();
  } else if (shape.dvd) {
    encode << "-map" << audioSpecifierOf(inputs.front(), 1);
  } else {
    encode << "-map" << "1:a:0?";
  }
  if (shape.dvd) appendDeliveredChannels(shape.out, inputs.front());
  return {};
}

// The chosen tracks of the second worker of a hooked pair, from input 1; the
// track words they need. A trim's sound filters run in each track's graph,
// where -af cannot reach.
QStringList appendHookedTracks(QStringList& encode, TaskShape& shape) {
  const EncoderInput& input = shape.inputs.front();
  const QString trim = startTrimFilter(input, true);
  if (!trim.isEmpty()) {
    encode << trackMapWords(shape.output, 1, shape.outputHasAudio,
                            shape.audioChain.isEmpty() ? trim : trim + shape.audioChain + QLatin1Char(','));
    shape.audioChain.clear();
  } else {
    encode << trackMapWords(shape.output, 1, shape.outputHasAudio, {});
  }
  if (shape.dvd && shape.outputHasAudio) appendDeliveredChannels(shape.out, input);
  return trackMetadataWords(shape.output, shape.outputHasAudio);
}

// The second worker of a hooked pair: encodes the raw frames on its standard
// input with the sound of the inputs.
bool planEncodeWorker(TaskShape& shape, const RawFrameFormat& sourceFrame, const EncoderPlanServices& services,
                      EncoderTaskPlan& plan) {
  const std::vector<EncoderInput>& inputs = shape.inputs;
  QStringList encode = workerGlobalWords() + progressWords() + rawInputWords(plan.frame);
  std::vector<WorkerFeed> feeds;
  // The inputs come after the raw picture when their sound or subtitles are kept.
  const bool readsInputs = shape.outputHasAudio || keepsChosenSubtitles(shape);
  if (readsInputs) {
    for (const EncoderInput& input : inputs) {
      if (!appendInput(encode, feeds, input, true, &plan.errorText, keepsChosenSubtitles(shape))) return false;
    }
  }
  appendChapterInput(encode, feeds, readsInputs ? 1 + int(inputs.size()) : 1, shape.output,
                     plan.expectedTotalMicros);
  const QStringList joinedSubtitleMaps =
      shape.join ? appendJoinedSubtitleInputs(encode, feeds, inputs, readsInputs ? 1 + int(inputs.size()) : 1)
                 : QStringList();
  encode << "-map" << "0:v:0";
  QStringList trackWords;
  if (shape.chosenTracks) {
    trackWords = appendHookedTracks(encode, shape);
  } else if (shape.outputHasAudio) {
    trackWords = appendHookedSound(encode, shape, sourceFrame);
  }
  if (shape.join) {
    encode << joinedSubtitleMaps;
    trackWords = joinedTrackWords(shape, true);
  }
  if (!shape.join) shape.out.Audio.filters = shape.audioChain;
  // Raw BGR input would otherwise lead the encoder to a 4:4:4 picture.
  if (shape.out.Video.pixelFormat.isEmpty() && services.encoderTakesYuv420p &&
      services.encoderTakesYuv420p(shape.out)) {
    shape.out.Video.pixelFormat = QStringLiteral("yuv420p");
  }
  encode << outputWords(shape.out) << trackWords << shape.outputUrl;
  plan.workers.push_back(encode);
  plan.feeds.push_back(feeds);
  return true;
}

// Two workers joined by our effect stage on raw BGR frames.
void planHookedPair(TaskShape& shape, const EncoderPlanServices& services, EncoderTaskPlan& plan) {
  const QString chain = plan.hook == HookSide::Output ? takeVideoChain(shape.out) : QString();
  const RawFrameFormat sourceFrame =
      shape.join ? joinFrameOf(shape.inputs, shape.output) : frameOf(shape.inputs.front().facts);
  plan.frame = sourceFrame;
  if (!chain.isEmpty()) {
    if (!services.filterOutput || !services.filterOutput(chain, sourceFrame, &plan.frame, &plan.errorText)) {
      if (plan.errorText.isEmpty()) plan.errorText = QStringLiteral("The video filters cannot be set up.");
      return;
    }
  }
  if (plan.frame.width <= 0 || plan.frame.height <= 0) {
    plan.errorText = QStringLiteral("The picture size of the input is not known.");
    return;
  }
  if (!planDecodeWorker(shape, chain, sourceFrame, services, plan) ||
      !planEncodeWorker(shape, sourceFrame, services, plan)) {
    plan.workers.clear();
    plan.feeds.clear();
  }
}

}  // namespace

int64_t plannedLengthMicros(const std::vector<EncoderInput>& inputs, const TOutputOptions& output) {
  if (inputs.empty()) return 0;
  TaskShape shape = shapeOf(inputs, output, QString());
  return plannedTotalMicros(shape);
}

EncoderTaskPlan planEncoderTask(const std::vector<EncoderInput>& inputs, const TOutputOptions& output,
                                const QString& workerOutputPath, const EncoderPlanServices& services) {
  EncoderTaskPlan plan;
  plan.errorText = refusalOf(inputs, output);
  if (!plan.errorText.isEmpty()) return plan;
  TaskShape shape = shapeOf(inputs, output, workerOutputPath);
  plan.hook = hookOf(shape);
  plan.expectedTotalMicros = plannedTotalMicros(shape);
  if (plan.hook == HookSide::None) {
    planSingleWorker(shape, plan);
  } else {
    planHookedPair(shape, services, plan);
  }
  return plan;
}

}  // namespace ferrowind
