#pragma once

#include "conversion/TranscodeOptions.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace ferrowind {

// What the transcoder learnt of one input when it was added.
struct EncoderInputFacts {
  bool hasVideo = false;
  bool hasAudio = false;
  int width = 0;
  int height = 0;
  int rateNum = 0;  // frame rate as a fraction, 0/0 when unknown
  int rateDen = 0;
  int sampleRate = 0;
  int channels = 0;
  int64_t durationMicros = 0;
  // Where the input's own timestamps begin, which text subtitles are timed by.
  int64_t startMicros = 0;
  // A seek in the input may land between key pictures, where decoding cannot
  // start: the worker seeks well before the input's start and drops what
  // lies before it after decoding.
  bool seekLandsAnywhere = false;
};

// How far before an input's start the worker seeks when its seeks may land
// between key pictures: longer than the key picture distance of common
// encoders (250 pictures at 25 fps).
inline constexpr int64_t kSeekLeadMicros = 15 * 1000000LL;

struct EncoderInput {
  TInputOptions options;
  EncoderInputFacts facts;
};

enum class HookSide { None, Input, Output };

// How pictures travel on a raw pipe of a hooked task: 24-bit BGR, or the
// half as large yuv420p planes that decoders give and encoders take.
enum class RawPixels { Bgr24, Yuv420p };

// The picture on the raw pipes between the two workers of a hooked task:
// `decoded` from the decoding worker to the effect stage, `encoded` from the
// stage to the encoding worker.
struct RawFrameFormat {
  int width = 0;
  int height = 0;
  int rateNum = 0;
  int rateDen = 0;
  RawPixels decoded = RawPixels::Bgr24;
  RawPixels encoded = RawPixels::Bgr24;
};

// The libav name of a raw pipe's pixels ("bgr24", "yuv420p").
const char* rawPixelsName(RawPixels pixels);

// The first descriptor on which a worker reads a DVD title we feed it.
inline constexpr int kFirstFeedDescriptor = 3;

// One input's span of a joined subtitle track: its stream from `startMicros`
// (after the file's own start) for `spanMicros`, placed at `offsetMicros` of
// the joined output.
struct SubtitlePiece {
  QString file;
  int streamIndex = -1;
  int64_t startMicros = 0;
  int64_t spanMicros = 0;
  int64_t offsetMicros = 0;
  bool operator==(const SubtitlePiece&) const = default;
};

// What a worker reads on one feed descriptor: a DVD title as a program
// stream, a document (an output's chapters as ffmetadata) as it is, or a
// joined subtitle track as one Matroska stream assembled from its pieces.
struct WorkerFeed {
  std::optional<DvdInput> title;
  QString document;
  std::vector<SubtitlePiece> subtitlePieces{};
  // The bytes of the title fed, [from, to); to 0: to the title's end.
  int64_t titleFromBytes = 0;
  int64_t titleToBytes = 0;
  bool operator==(const WorkerFeed&) const = default;
};

// The worker command lines of one task, arguments after the program name.
// One worker for a plain or joined task; two for a hooked one, the first
// writing raw BGR frames to its standard output, the second reading them on
// its standard input.
struct EncoderTaskPlan {
  std::vector<QStringList> workers;
  // Per worker, what it reads on the descriptors kFirstFeedDescriptor,
  // kFirstFeedDescriptor + 1, ...
  std::vector<std::vector<WorkerFeed>> feeds;
  HookSide hook = HookSide::None;
  RawFrameFormat frame;
  int64_t expectedTotalMicros = 0;
  QString errorText;  // non-empty when the task cannot be run
};

// What the planner needs from the media libraries, so that it stays a plain
// function: the picture a filter chain makes of a picture, and whether the
// output's video encoder takes yuv420p.
struct EncoderPlanServices {
  // False with an error text when the chain does not configure.
  bool (*filterOutput)(const QString& chain, const RawFrameFormat& in, RawFrameFormat* out,
                       QString* errorText) = nullptr;
  bool (*encoderTakesYuv420p)(const TOutputOptions& output) = nullptr;
};

// The argument words every worker starts with: no banner, no keyboard, errors
// only, and writing over the part file made for it.
QStringList workerGlobalWords();

// "file:PATH" for a plain path, so that no path is read as a protocol or an
// option; "pipe:" for a DVD title, which we feed the worker (the descriptor
// number follows when the plan places it). Empty with an error text for an
// empty name.
QString workerInputUrl(const TInputOptions& input, QString* errorText);

// How long an input runs from its start for its span.
int64_t inputSpanMicros(const EncoderInput& input);

// The frame of a joined output: the output's JoinFrame, else the first
// input's picture size; the first input's frame rate.
RawFrameFormat joinFrameOf(const std::vector<EncoderInput>& inputs, const TOutputOptions& output);

// The filter graph that joins the inputs one after another, each fitted into
// `frame` keeping its display aspect (black bars fill the rest) at the frame's
// rate, with the first sound's form. Inputs are numbered from `firstInput` in
// the worker's command line. Labels "[v]" and "[a]" (or one per sound track).
struct JoinGraph {
  QString graph;
  bool hasVideo = false;
  bool hasAudio = false;
  // The sound pads: "[a]", or "[a0]", "[a1]" ... when the inputs name several
  // sound tracks each (TInputOptions::JoinedAudioStreams).
  QStringList audioLabels;
};
JoinGraph joinGraph(const std::vector<EncoderInput>& inputs, int firstInput, bool wantVideo, bool wantAudio,
                    const QString& videoChainAfter, const RawFrameFormat& frame);

// The chapters as an ffmetadata document (";FFMETADATA1" first), each ending
// where the next begins, the last at `totalMicros` (or a millisecond after its
// start when that is not later).
QString chapterMetadataText(const std::vector<ChapterMark>& marks, int64_t totalMicros);

// How long the task's output runs, as its plan counts it (the plan's
// expectedTotalMicros): the progress total of the task.
int64_t plannedLengthMicros(const std::vector<EncoderInput>& inputs, const TOutputOptions& output);

// Plans the workers of a task writing to `workerOutputPath` (the temporary
// name). Pure apart from the services.
EncoderTaskPlan planEncoderTask(const std::vector<EncoderInput>& inputs, const TOutputOptions& output,
                                const QString& workerOutputPath, const EncoderPlanServices& services);

}  // namespace ferrowind
