/*
 * Checks the FFmpeg argument lists that planEncoderTask builds from described inputs and output
 * options, without starting a worker. A plain or joined task gives one worker; a hook with
 * pictures to work on gives two, the first decoding raw pictures to pipe:1 and the second reading
 * them from pipe:0, fetching any sound from the source files itself and writing the target. The
 * inputs' facts are filled in by hand, so sizes, lengths and missing streams can be set freely.
 * Where whole lists are compared, the order of the words counts too, because ffmpeg applies
 * options to the file that follows them. The remaining tests cover the checks on encoders and
 * formats that are made through libav.
 */
#include "support/TypedJob.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/EncoderPlan.h"
#include "mediatext/OptionWords.h"

#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Every expected worker list starts with these words. -nostdin keeps ffmpeg from reading its
// standard input as key commands, which matters where pipe:0 carries pictures, and -y lets it
// write over an existing target without asking.
const QStringList kGlobal = {"-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y"};
// Expected just in the worker that writes the target. A decoding worker can't report progress this
// way, because its pipe:1 carries the raw pictures.
const QStringList kProgress = {"-progress", "pipe:1"};

// Describes an input of 25 pictures a second with 48 kHz stereo sound, 10 seconds long by default.
// A width of 0 makes an input without video. The sample rate and channels stay filled in even when
// audio is false, so hasAudio alone marks a silent input.
EncoderInput clip(const QString& name, const QString& options, int width = 320, int height = 240,
                  bool audio = true, int64_t durationMicros = 10000000) {
  EncoderInput input;
  input.options = testjob::inputOf(name, options);
  input.facts.hasVideo = width > 0;
  input.facts.hasAudio = audio;
  input.facts.width = width;
  input.facts.height = height;
  input.facts.rateNum = 25;
  input.facts.rateDen = 1;
  input.facts.sampleRate = 48000;
  input.facts.channels = 2;
  input.facts.durationMicros = durationMicros;
  return input;
}

// The file name here differs from the target path the tests hand to planEncoderTask, and the
// expected lists carry the latter: the worker writes to the path it is given, not to the job's
// final name.
TOutputOptions output(const QString& options, bool inputHook = false, bool outputHook = false, bool join = false) {
  return testjob::outputOf("/out/new.mp4", options, inputHook, outputHook, join);
}

// Encoded sound is placed by its timestamps.
const char* const kSoundByTimestamps = "aresample=async=1000:first_pts=0";

}  // namespace

// The name with its space, quotes and semicolon must stay one word of the list, since the workers
// get arguments and no shell splits them. The quotes around the filter chain, by contrast, belong
// to the option text and are gone from the result. The file: prefix makes ffmpeg read the rest as
// a path even if it holds a colon.
TEST(EncoderPlan, PlainTaskIsOneWorkerWithFileInputsAndNoShell) {
  const EncoderTaskPlan plan =
      planEncoderTask({clip("/in/-a b;\"c\".avi", " -ss 2")}, output(" -c:v libx264 -vf \"scale=640:480\" -t 3"),
                      "/out/.new.part.mp4", libavPlanServices());
  ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
  ASSERT_EQ(plan.workers.size(), 1u);
  EXPECT_EQ(plan.hook, HookSide::None);
  EXPECT_EQ(plan.workers[0], ( kGlobal + kProgress +
                                 QStringList{"-ss", "2.000000", "-i", "file:/in/-a b;\"c\".avi", "-c:v", "libx264", "-t",
                                             "3.000000", "-vf", "scale=640:480", "-af", kSoundByTimestamps,
                                             "file:/out/.new.part.mp4"}));
  // Starting at 2 s leaves 8 s of the 10 s clip, and the output's -t 3 cuts that to 3 s, or
  // 3000000 microseconds.
  EXPECT_EQ(plan.expectedTotalMicros, 3000000);
}

TEST(EncoderPlan, ExpectedTotalIsTheInputAfterItsStartOrTheOutputLength) {
  struct Case {
    QString inputOptions, outputOptions;
    int64_t totalMicros;
  };
  // The shorter of what is left and what is asked for wins. With -ss 8 and -t 5, 10 - 8 leaves 2
  // s, so the total is 2000000 and not 5000000. A -t among the input's options limits the total in
  // the same way.
  const Case cases[] = {{"", "", 10000000},         {" -ss 2.5", "", 7500000},   {" -ss 2", " -t 3", 3000000},
                        {" -ss 8", " -t 5", 2000000}, {" -ss 1", "", 9000000}, {" -t 4", "", 4000000}};
  for (const Case& c : cases) {
    const EncoderTaskPlan plan =
        planEncoderTask({clip("/a.mp4", c.inputOptions)}, output(c.outputOptions), "/t.mp4", libavPlanServices());
    EXPECT_EQ(plan.expectedTotalMicros, c.totalMicros) << c.inputOptions.toStdString() << c.outputOptions.toStdString();
  }
}

// An output hook sees the finished picture, so the whole -vf chain runs in the decoding worker and
// none of it may be repeated in the encoding one.
TEST(EncoderPlan, OutputHookFiltersInTheDecoderAndEncodesYuv420p) {
  const EncoderTaskPlan plan =
      planEncoderTask({clip("/in/a.mp4", " -ss 1")},
                      output(" -c:v libx264 -b:a 128k -t 4 -vf \"pad=320:300:0:30:black,scale=200:150\"", false, true),
                      "/out/t.mp4", libavPlanServices());
  ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
  EXPECT_EQ(plan.hook, HookSide::Output);
  // The frame has the size that leaves the chain: 320x240 is padded to 320x300 and then scaled to
  // 200x150. Raw video has no header, so the encoder has to be told this same size through
  // -video_size or it would cut the stream into pictures at the wrong places.
  EXPECT_EQ(plan.frame.width, 200);
  EXPECT_EQ(plan.frame.height, 150);
  ASSERT_EQ(plan.workers.size(), 2u);
  EXPECT_EQ(plan.workers[0], ( kGlobal + QStringList{"-ss", "1.000000", "-i", "file:/in/a.mp4", "-map", "0:v:0", "-vf",
                                                   "pad=320:300:0:30:black,scale=200:150", "-t", "4.000000", "-r", "25",
                                                   "-f", "rawvideo", "-pix_fmt", "yuv420p", "pipe:1"}));
  // The source is opened a second time for its sound alone, hence -vn -sn -dn, and with the same
  // -ss so that sound and pictures begin together. The pipe is input 0, which makes the file input
  // 1; the question mark in 1:a:0? lets the task run when that file has no sound. -t is given to
  // both workers, as the sound doesn't pass through the decoder and must be cut here.
  EXPECT_EQ(plan.workers[1], (
            kGlobal + kProgress +
                QStringList{"-f", "rawvideo", "-pixel_format", "yuv420p", "-video_size", "200x150", "-framerate", "25",
                            "-i", "pipe:0", "-ss", "1.000000", "-vn", "-sn", "-dn", "-i", "file:/in/a.mp4", "-map",
                            "0:v:0", "-map", "1:a:0?", "-b:a", "128k", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-t",
                            "4.000000", "-af", kSoundByTimestamps, "file:/out/t.mp4"}));
}

// An input hook works on the source picture, so the frame stays 160x120 and the scaling to 320x240
// is left to the encoding worker, after the effects.
TEST(EncoderPlan, InputHookLeavesTheFiltersToTheEncoder) {
  const EncoderTaskPlan plan = planEncoderTask({clip("/a.mp4", "", 160, 120, false)},
                                               output(" -vf \"scale=320:240\" -pix_fmt yuv444p", true, false), "/t.mp4",
                                               libavPlanServices());
  ASSERT_EQ(plan.workers.size(), 2u);
  EXPECT_EQ(plan.hook, HookSide::Input);
  EXPECT_EQ(plan.frame.width, 160);
  EXPECT_EQ(plan.workers[0], ( kGlobal + QStringList{"-i", "file:/a.mp4", "-map", "0:v:0", "-r", "25", "-f", "rawvideo",
                                                   "-pix_fmt", "yuv420p", "pipe:1"}));
  // No sound to fetch, and the options' own pixel format is kept: the
  // encoder gets BGR, not a yuv420p picture it would turn into another.
  EXPECT_EQ(plan.workers[1], ( kGlobal + kProgress +
                                 QStringList{"-f", "rawvideo", "-pixel_format", "bgr24", "-video_size", "160x120",
                                             "-framerate", "25", "-i", "pipe:0", "-map", "0:v:0", "-pix_fmt",
                                             "yuv444p", "-vf", "scale=320:240", "file:/t.mp4"}));
}

// The stage turns yuv420p into BGR and back itself only for even sizes and
// towards encoders that take yuv420p; otherwise the pipes carry BGR.
TEST(EncoderPlan, RawPipesCarryYuv420pWhereTheStageCanTurnItIntoBgr) {
  struct Case {
    int width, height;
    const char* options;
    RawPixels decoded, encoded;
  };
  // The two directions are decided separately. An encoder set to yuv444p, or png, changes just the
  // encoded side to BGR, while the decoded side stays yuv420p. An odd width or height changes
  // both: a 320x240 picture has chroma planes of 160x120, but 321 or 239 can't be halved evenly.
  const Case cases[] = {
      {320, 240, " -c:v libx264", RawPixels::Yuv420p, RawPixels::Yuv420p},
      {320, 240, " -c:v libx264 -pix_fmt yuv420p", RawPixels::Yuv420p, RawPixels::Yuv420p},
      {320, 240, " -c:v libx264 -pix_fmt yuv444p", RawPixels::Yuv420p, RawPixels::Bgr24},
      {320, 240, " -c:v png -f image2", RawPixels::Yuv420p, RawPixels::Bgr24},
      {321, 240, " -c:v libx264", RawPixels::Bgr24, RawPixels::Bgr24},
      {320, 239, " -c:v libx264", RawPixels::Bgr24, RawPixels::Bgr24},
  };
  for (const Case& c : cases) {
    const EncoderTaskPlan plan = planEncoderTask({clip("/a.mp4", "", c.width, c.height)}, output(c.options, true, false),
                                                 "/t.mp4", libavPlanServices());
    ASSERT_EQ(plan.workers.size(), 2u) << plan.errorText.toStdString();
    EXPECT_EQ(plan.frame.decoded, c.decoded) << c.width << "x" << c.height << c.options;
    EXPECT_EQ(plan.frame.encoded, c.encoded) << c.width << "x" << c.height << c.options;
    // Each worker's arguments must name the layout the frame announces for its side of the pipe,
    // because the raw bytes themselves don't tell which one they are in.
    EXPECT_TRUE(plan.workers[0].contains(rawPixelsName(c.decoded)));
    EXPECT_TRUE(plan.workers[1].contains(rawPixelsName(c.encoded)));
  }
}

TEST(EncoderPlan, HooksAreLeftOutWithoutPictures) {
  // The pictures are missing for two different reasons: the first input has no video at all, the
  // second has it but the output options turn it off. An output hook is asked for in both cases,
  // and the plan still falls back to a single worker.
  for (const auto& [input, options] : {std::pair{clip("/a.mp3", " -vn", 0, 0), QString()},
                                       std::pair{clip("/a.mp4", ""), QString(" -vn ")}}) {
    const EncoderTaskPlan plan = planEncoderTask({input}, output(options, false, true), "/t.mp4", libavPlanServices());
    EXPECT_EQ(plan.hook, HookSide::None);
    EXPECT_EQ(plan.workers.size(), 1u);
  }
}

// The three inputs each lack something different: the first has both streams and sets the common
// size, the second has another size and no sound, and the third has sound but no pictures.
TEST(EncoderPlan, JoinNormalisesEveryInputToTheFirstAndDropsTheRowLength) {
  const EncoderTaskPlan plan =
      planEncoderTask({clip("/a.mp4", ""), clip("/b.mkv", " -ss 1", 640, 360, false, 3000000),
                       clip("/c.mp3", " -vn", 0, 0, true, 2000000)},
                      output(" -c:v libx264 -t 10 -vf \"scale=160:120\"", false, false, true), "/t.mp4",
                      libavPlanServices());
  ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
  ASSERT_EQ(plan.workers.size(), 1u);
  // The parts add up to 10 s, 3 - 1 = 2 s and 2 s, so 14 s. The -t 10 among the output options
  // neither caps this sum nor appears in the worker's arguments.
  EXPECT_EQ(plan.expectedTotalMicros, 10000000 + 2000000 + 2000000);
  // concat needs the same streams from every part, at the same picture size. The silent second
  // input therefore gets 2 s of generated silence, and the third gets 2 s of black at 320x240.
  // Pictures are first brought to square pixels, so that fitting them keeps their shape. The job's
  // own scale=160:120 comes after concat and so runs once, on the joined picture.
  const QString graph =
      "[0:v:0]scale=iw*sar:ih,setsar=1,scale=320:240:force_original_aspect_ratio=decrease,"
      "pad=320:240:(ow-iw)/2:(oh-ih)/2:color=black,"
      "setsar=1,fps=25:start_time=0[v0];[0:a:0]aresample=async=1000:first_pts=0,aresample=48000,aformat=channel_layouts=stereo[a0];"
      "[1:v:0]scale=iw*sar:ih,setsar=1,scale=320:240:force_original_aspect_ratio=decrease,"
      "pad=320:240:(ow-iw)/2:(oh-ih)/2:color=black,"
      "setsar=1,fps=25:start_time=0[v1];anullsrc=r=48000:cl=stereo,atrim=duration=2.000000[a1];"
      "color=c=black:s=320x240:r=25:d=2.000000,setsar=1[v2];[2:a:0]aresample=async=1000:first_pts=0,aresample=48000,"
      "aformat=channel_layouts=stereo[a2];[v0][a0][v1][a1][v2][a2]concat=n=3:v=1:a=1[vc][a];[vc]scale=160:120[v]";
  // Each input's -ss or -vn stands before its own -i, since ffmpeg applies input options to the
  // next file. There is no -vf or -af, because ffmpeg doesn't accept those for streams that come
  // out of a complex graph; their work is done inside the graph.
  EXPECT_EQ(plan.workers[0], ( kGlobal + kProgress +
                                 QStringList{"-i", "file:/a.mp4", "-ss", "1.000000", "-i", "file:/b.mkv", "-vn", "-i",
                                             "file:/c.mp3", "-filter_complex", graph, "-map", "[v]", "-map", "[a]",
                                             "-c:v", "libx264", "file:/t.mp4"}));
}

TEST(EncoderPlan, JoinFitsEveryInputIntoTheOutputsJoinFrame) {
  TOutputOptions joined = output(" -c:v libx264", false, false, true);
  // Replaces the first input's 320x240 as the common size. The first picture then grows by 1.5 to
  // 480x360 with 80 columns of black on each side, and the 480x640 one shrinks to 270x360 with 185
  // on each side.
  joined.JoinFrame = {640, 360};
  const std::vector<EncoderInput> inputs = {clip("/a.mp4", "", 320, 240), clip("/b.mp4", "", 480, 640)};
  const EncoderTaskPlan plan = planEncoderTask(inputs, joined, "/t.mp4", libavPlanServices());
  ASSERT_EQ(plan.workers.size(), 1u);
  const QString graph = plan.workers[0][plan.workers[0].indexOf("-filter_complex") + 1];
  // Without a -vf chain, concat writes straight to [v]; there is no [vc] step in between.
  for (const char* part : {"[0:v:0]scale=iw*sar:ih,setsar=1,scale=640:360:force_original_aspect_ratio=decrease,"
                           "pad=640:360:(ow-iw)/2:(oh-ih)/2:color=black,setsar=1,fps=25:start_time=0[v0]",
                           "[1:v:0]scale=iw*sar:ih,setsar=1,scale=640:360:force_original_aspect_ratio=decrease,"
                           "pad=640:360:(ow-iw)/2:(oh-ih)/2:color=black,setsar=1,fps=25:start_time=0[v1]",
                           "concat=n=2:v=1:a=1[v][a]"}) {
    EXPECT_TRUE(graph.contains(QString::fromLatin1(part))) << graph.toStdString();
  }
  // A hooked join hands the joined frame through the pipe.
  joined.VideoOutputHook = true;
  // The hook gets pictures that are already joined, so the frame and the encoder's -video_size
  // follow JoinFrame and not the size of either input.
  const EncoderTaskPlan hooked = planEncoderTask(inputs, joined, "/t.mp4", libavPlanServices());
  ASSERT_TRUE(hooked.errorText.isEmpty()) << hooked.errorText.toStdString();
  EXPECT_EQ(hooked.frame.width, 640);
  EXPECT_EQ(hooked.frame.height, 360);
  EXPECT_TRUE(hooked.workers[1].join(' ').contains("-video_size 640x360"));
}

TEST(EncoderPlan, HookedJoinSendsPicturesThroughThePipeAndJoinsTheSoundInTheEncoder) {
  const EncoderTaskPlan plan = planEncoderTask({clip("/a.mp4", "", 160, 120), clip("/b.mp4", "", 160, 120)},
                                               output(" -c:v mpeg4", false, true, true), "/t.avi", libavPlanServices());
  ASSERT_EQ(plan.workers.size(), 2u);
  // The decoding worker's graph makes pictures only. Sound can't go through the raw picture pipe,
  // so the encoding worker opens the files again and joins their sound itself.
  EXPECT_TRUE(plan.workers[0].contains("[v]"));
  EXPECT_FALSE(plan.workers[0].join(" ").contains("[a]"));
  const int graphAt = plan.workers[1].indexOf("-filter_complex");
  // indexOf gives -1 for a missing word, and the next check would then compare the list's first
  // word. Stopping here gives a clearer failure.
  ASSERT_GT(graphAt, 0);
  // The files count from 1 because the picture pipe is input 0, and concat has v=0 because the
  // pictures arrive already joined.
  EXPECT_EQ(plan.workers[1][graphAt + 1],
            "[1:a:0]aresample=async=1000:first_pts=0,aresample=48000,aformat=channel_layouts=stereo[a0];"
            "[2:a:0]aresample=async=1000:first_pts=0,aresample=48000,"
            "aformat=channel_layouts=stereo[a1];[a0][a1]concat=n=2:v=0:a=1[a]");
}

// A refusal shows as a non-empty errorText, which callers have to look at before they use the
// workers. The cases are no input at all, two inputs without the join flag, and a filter chain
// ahead of an output hook that names an unknown filter.
TEST(EncoderPlan, RefusesWhatCannotRun) {
  EXPECT_FALSE(planEncoderTask({}, output(""), "/t.mp4", libavPlanServices()).errorText.isEmpty());
  EXPECT_FALSE(planEncoderTask({clip("/a.mp4", ""), clip("/b.mp4", "")}, output(""), "/t.mp4", libavPlanServices())
                   .errorText.isEmpty());
  EXPECT_FALSE(planEncoderTask({clip("/a.mp4", "")}, output(" -vf nosuchfilter", false, true), "/t.mp4",
                               libavPlanServices())
                   .errorText.isEmpty());
  QString error;
  // Input options that name no source give an empty URL, and the reason comes back through the
  // error pointer.
  EXPECT_TRUE(workerInputUrl(TInputOptions{}, &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

TEST(EncoderLibav, ChecksEncodersAndFormats) {
  struct Case {
    QString options;
    bool accepted;
  };
  // The long and the short option names are both checked. Stream copy is accepted although copy is
  // no encoder, and -target is accepted beside an explicit sound encoder.
  const Case cases[] = {{" -c:v libx264 -c:a aac", true},   {" -c:v copy -acodec copy", true},
                        {" -vcodec nosuchcodec", false},    {" -c:a nosuchaudio", false},
                        {" -f psp -c:v mpeg4", true},       {" -f nosuchformat", false},
                        {" -target pal-dvd -c:a ac3", true}, {" -c:v h264_nothing", false}};
  for (const Case& c : cases) {
    // checkOutput returns the error text, so an empty result means the options were accepted.
    EXPECT_EQ(checkOutput(testjob::outputOf("/out/a.mp4", c.options)).isEmpty(), c.accepted) << c.options.toStdString();
  }
}

TEST(EncoderLibav, KnowsWhichEncodersTakeYuv420p) {
  // Without -c:v, the encoder that the file name's format uses by default decides, as for a.mp4
  // and a.avi. Stream copy gives false because no encoder is there to take a picture.
  EXPECT_TRUE(encoderTakesYuv420p(testjob::outputOf("a.mkv", "-c:v libx264")));
  EXPECT_TRUE(encoderTakesYuv420p(testjob::outputOf("a.mp4")));
  EXPECT_TRUE(encoderTakesYuv420p(testjob::outputOf("a.avi")));
  EXPECT_FALSE(encoderTakesYuv420p(testjob::outputOf("a.mkv", "-c:v png")));
  EXPECT_FALSE(encoderTakesYuv420p(testjob::outputOf("a.mkv", "-c:v copy")));
}

// The source's own filters (an HDR picture's tone map) run on the decoded
// picture before everything else: before the -vf chain, and on the decoding
// side of a hooked task, so that the effects see the mapped picture. A joined
// task leaves them out.
TEST(EncoderPlan, SourceFiltersRunFirstOnTheDecodedPicture) {
  const QString sourceFilters = "zscale=t=linear,format=yuv420p";
  struct Case {
    const char* name;
    QString options;
    bool inputHook, outputHook;
    // An empty plainWorker marks a hooked case, which is then checked against the two lists after
    // it. encodeWorkerVf holds -vf with its chain, or nothing when the encoding worker must not
    // filter.
    QStringList plainWorker, decodeWorker, encodeWorkerVf;
  };
  const QStringList in = {"-i", "file:/in/a.mp4"};
  const QStringList raw = {"-r", "25", "-f", "rawvideo", "-pix_fmt", "yuv420p", "pipe:1"};
  const Case cases[] = {
      {"plain, no chain", " -c:v libx264", false, false,
       kGlobal + kProgress + in +
           QStringList{"-c:v", "libx264", "-vf", sourceFilters, "-af", kSoundByTimestamps, "file:/out/t.mp4"},
       {},
       {}},
      {"plain, before the chain", " -c:v libx264 -vf \"scale=160:120\"", false, false,
       kGlobal + kProgress + in +
           QStringList{"-c:v", "libx264", "-vf", sourceFilters + ",scale=160:120", "-af", kSoundByTimestamps,
                       "file:/out/t.mp4"},
       {}, {}},
      {"output hook: all in the decoder", " -c:v libx264 -vf \"scale=160:120\"", false, true, {},
       kGlobal + in + QStringList{"-map", "0:v:0", "-vf", sourceFilters + ",scale=160:120"} + raw, {}},
      {"input hook: mapped in the decoder, scaled after the effects", " -c:v libx264 -vf \"scale=640:480\"", true,
       false, {}, kGlobal + in + QStringList{"-map", "0:v:0", "-vf", sourceFilters} + raw, {"-vf", "scale=640:480"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOutputOptions out = output(c.options, c.inputHook, c.outputHook);
    out.FileName = "/out/new.mp4";
    out.SourceFilters = sourceFilters;
    const EncoderTaskPlan plan = planEncoderTask({clip("/in/a.mp4", "")}, out, "/out/t.mp4", libavPlanServices());
    ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
    // Plain cases end here with one worker; what follows reads workers[1], which exists only in a
    // hooked plan.
    if (!c.plainWorker.isEmpty()) {
      ASSERT_EQ(plan.workers.size(), 1u);
      EXPECT_EQ(plan.workers[0], c.plainWorker);
      continue;
    }
    ASSERT_EQ(plan.workers.size(), 2u);
    EXPECT_EQ(plan.workers[0], c.decodeWorker);
    const QStringList& encode = plan.workers[1];
    const qsizetype vf = encode.indexOf("-vf");
    // Takes -vf and the word after it, or an empty list if there is none. For the output hook the
    // empty list proves that the chain already run in the decoder isn't applied a second time.
    EXPECT_EQ(vf < 0 ? QStringList() : encode.mid(vf, 2), c.encodeWorkerVf);
    // The source filters belong to the decoding worker alone: run again here, they would map a
    // picture that is already mapped.
    EXPECT_FALSE(encode.join(' ').contains("zscale"));
  }

  // A joined task fits its inputs into one frame and leaves the filters out.
  TOutputOptions joined = output(" -c:v libx264", false, false, true);
  joined.SourceFilters = sourceFilters;
  const EncoderTaskPlan plan = planEncoderTask({clip("/in/a.mp4", ""), clip("/in/b.mp4", "")}, joined, "/out/t.mp4",
                                               libavPlanServices());
  ASSERT_EQ(plan.workers.size(), 1u);
  EXPECT_FALSE(plan.workers[0].join(' ').contains("zscale"));
}

// An input whose seeks may land between key pictures is sought a lead before
// its start and decoded from there; what lies before the start is dropped
// after decoding, on every path the picture and the sound take. Other inputs
// keep their own seek.
TEST(EncoderPlan, AnInputWithoutAKeyIndexIsDecodedUpToItsStart) {
  // Same facts as an ordinary clip except for seekLandsAnywhere, so that any difference in the
  // plans comes from that flag.
  const auto transport = [](const QString& options) {
    EncoderInput input = clip("/in/a.ts", options);
    input.facts.seekLandsAnywhere = true;
    return input;
  };
  const QStringList raw = {"-r", "25", "-f", "rawvideo", "-pix_fmt", "yuv420p", "pipe:1"};
  struct Case {
    const char* name;
    EncoderInput input;
    TOutputOptions out;
    // One list for a plain task, or the decoding and then the encoding worker for a hooked one.
    std::vector<QStringList> workers;
  };
  // A -ss before -i seeks in the file, while one after it decodes and drops. The lead is 15 s: a
  // start at 20 s seeks to 5 and drops 15, and a start at 3 s lies within the lead, so there is no
  // seek and 3 s are dropped. In the hooked case the pipe's pictures already begin at the start,
  // so an output -ss in the encoder would cut them again; the sound alone is trimmed with atrim,
  // and asetpts sets its clock back to zero.
  const Case cases[] = {
      {"a start within the lead", transport(" -ss 3"), output(" -c:v libx264 -t 2"),
       {kGlobal + kProgress +
        QStringList{"-i", "file:/in/a.ts", "-ss", "3.000000", "-c:v", "libx264", "-t", "2.000000", "-af", kSoundByTimestamps,
                    "file:/t.mp4"}}},
      {"a start past the lead", transport(" -ss 20"), output(" -c:v libx264 -t 2"),
       {kGlobal + kProgress +
        QStringList{"-ss", "5.000000", "-i", "file:/in/a.ts", "-ss", "15.000000", "-c:v", "libx264", "-t", "2.000000",
                    "-af", kSoundByTimestamps, "file:/t.mp4"}}},
      {"no start", transport(""), output(" -c:v libx264"),
       {kGlobal + kProgress +
        QStringList{"-i", "file:/in/a.ts", "-c:v", "libx264", "-af", kSoundByTimestamps, "file:/t.mp4"}}},
      {"an indexed input seeks itself", clip("/in/a.mp4", " -ss 20"), output(" -c:v libx264 -t 2"),
       {kGlobal + kProgress +
        QStringList{"-ss", "20.000000", "-i", "file:/in/a.mp4", "-c:v", "libx264", "-t", "2.000000", "-af", kSoundByTimestamps,
                    "file:/t.mp4"}}},
      {"hooked: the decoder drops, the sound is trimmed", transport(" -ss 20"),
       output(" -c:v libx264 -t 2", false, true),
       {kGlobal + QStringList{"-ss", "5.000000", "-i", "file:/in/a.ts", "-map", "0:v:0", "-t", "2.000000", "-ss",
                              "15.000000"} +
            raw,
        kGlobal + kProgress +
            QStringList{"-f", "rawvideo", "-pixel_format", "yuv420p", "-video_size", "320x240", "-framerate", "25",
                        "-i", "pipe:0", "-ss", "5.000000", "-vn", "-sn", "-dn", "-i", "file:/in/a.ts", "-map",
                        "0:v:0", "-filter_complex", "[1:a:0]atrim=start=15.000000,asetpts=PTS-STARTPTS,aresample=async=1000:first_pts=0[a]",
                        "-map", "[a]", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-t", "2.000000", "file:/t.mp4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EncoderTaskPlan plan = planEncoderTask({c.input}, c.out, "/t.mp4", libavPlanServices());
    ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
    // Compares the number of workers together with their words, so a hook that was wrongly added
    // or left out shows here as well.
    EXPECT_EQ(plan.workers, c.workers);
  }

  // Joined, each input drops its own lead in the graph.
  const EncoderTaskPlan joined = planEncoderTask({transport(" -ss 20"), clip("/in/b.mp4", " -ss 1")},
                                                 output(" -c:v libx264", false, false, true), "/t.mp4",
                                                 libavPlanServices());
  ASSERT_EQ(joined.workers.size(), 1u);
  const QStringList& words = joined.workers[0];
  // Takes the three words before the file name and the name itself, which shows that the seek
  // belongs to this input and not to its neighbour.
  EXPECT_EQ(words.mid(words.indexOf("file:/in/a.ts") - 3, 4),
            (QStringList{"-ss", "5.000000", "-i", "file:/in/a.ts"}));
  EXPECT_EQ(words.mid(words.indexOf("file:/in/b.mp4") - 3, 4), (QStringList{"-ss", "1.000000", "-i", "file:/in/b.mp4"}));
  const QString graph = words.value(words.indexOf("-filter_complex") + 1);
  // trim keeps the original timestamps, so setpts has to bring the part back to zero: concat
  // expects each part to start there. Pictures and sound are cut at the same 15 s, which keeps
  // them together.
  EXPECT_TRUE(graph.contains("[0:v:0]trim=start=15.000000,setpts=PTS-STARTPTS,")) << graph.toStdString();
  EXPECT_TRUE(graph.contains("[0:a:0]atrim=start=15.000000,asetpts=PTS-STARTPTS,")) << graph.toStdString();
  // The second input's own -ss 1 is enough, so it has no lead to drop and its pictures must not be
  // trimmed in the graph.
  EXPECT_FALSE(graph.contains("[1:v:0]trim")) << graph.toStdString();
}
