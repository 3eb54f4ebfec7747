// Worker command lines of tasks whose inputs are DVD titles: the title comes
// through a pipe we feed, its chosen streams and treatments as arguments.
#include "support/TypedJob.h"
#include "dvdtitles/DvdInputText.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/EncoderPlan.h"

#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// The words each of these worker commands is expected to begin with. They are kept apart from the
// words of the task so that the full comparison below stays readable.
const QStringList kGlobal = {"-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y"};
// Progress goes to the worker's standard output in a form a program can read, which is why the
// usual statistics are switched off above.
const QStringList kProgress = {"-progress", "pipe:1"};

// The disc and the chapters are fixed, and the rest varies by test. The ids are written in
// decimal, so 0x81 becomes AudioID=129.
QString titleText(int title, int audioId, int subtitleId, int channels, bool deinterlace) {
  return QStringLiteral("opendvd:/discs/a/|Title=%1,FromChapter=2,ToChapter=4,AudioID=%2,SubtitleID=%3,"
                        "AudioChannels=%4,Deinterlace=%5")
      .arg(title).arg(audioId).arg(subtitleId).arg(channels).arg(deinterlace ? 1 : 0);
}

// The text must be one that parses, as value() is taken without a check. The texts here come from
// titleText().
DvdInput parsed(const QString& text) { return parseDvdInputText(text, nullptr).value(); }
// The feed expected for a title: the parsed title first and an empty document after it.
WorkerFeed fed(const QString& text) { return WorkerFeed{parsed(text), {}}; }

// An input as the planner receives it, with facts filled in by hand, so no disc is opened. It
// describes a PAL title of 60 seconds, and the tests below count on the size, the sample rate and
// the length.
EncoderInput title(const QString& text, bool audio = true) {
  EncoderInput input;
  input.options = testjob::inputOf(text, " -ss 0", parsed(text));
  input.facts.hasVideo = true;
  input.facts.hasAudio = audio;
  input.facts.width = 720;
  input.facts.height = 576;
  input.facts.rateNum = 25;
  input.facts.rateDen = 1;
  input.facts.sampleRate = 48000;
  input.facts.channels = 2;
  input.facts.durationMicros = 60000000;
  return input;
}

// The final name is given here, while the tests hand the planner a second, temporary one. The
// worker is expected to write to the temporary one.
TOutputOptions output(const QString& options, bool outputHook = false, bool join = false) {
  return testjob::outputOf("/out/new.mp4", options, false, outputHook, join);
}

TEST(DvdPlan, TitleIsReadFromAFedPipeWithItsChosenStreamsNamed) {
  const QString text = titleText(2, 0x81, 0, 2, false);
  const EncoderTaskPlan plan = planEncoderTask({title(text)}, output(" -c:v libx264 -c:a aac -t 30"), "/out/.t.mp4",
                                               libavPlanServices());
  ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
  ASSERT_EQ(plan.workers.size(), 1u);
  // The whole command is compared, so a change in the order of the words fails too. The title
  // arrives on pipe 3, the first number after the three standard streams. The sound is picked by
  // its stream id, because positions in a program stream depend on which stream shows up first.
  EXPECT_EQ(plan.workers[0], (kGlobal + kProgress +
                              QStringList{"-f", "mpeg", "-i", "pipe:3", "-map", "0:v:0", "-map",
                                          "0:i:0x81", "-ac", "2", "-c:a", "aac", "-c:v", "libx264", "-t", "30.000000", "-af",
                                          "aresample=async=1000:first_pts=0",
                                          "file:/out/.t.mp4"}));
  ASSERT_EQ(plan.feeds.size(), 1u);
  EXPECT_EQ(plan.feeds[0], std::vector<WorkerFeed>{fed(text)});
}

// Before -i the option would ask ffmpeg to seek in the input, which a pipe cannot do. After it,
// the pictures up to the start are read and dropped.
TEST(DvdPlan, StartIsAppliedAfterThePipeNeverBeforeIt) {
  EncoderInput trimmed = title(titleText(1, 0x80, 0, 2, false));
  trimmed.options.StartMicros = 2500000;
  const EncoderTaskPlan single = planEncoderTask({trimmed}, output(""), "/out/.t.mp4", libavPlanServices());
  const QStringList& args = single.workers[0];
  // indexOf gives -1 for a missing word, so this also fails if -ss was left out.
  EXPECT_GT(args.indexOf("-ss"), args.indexOf("pipe:3"));
  EXPECT_EQ(args[args.indexOf("-ss") + 1], "2.500000");
  // The title's 60 seconds less the 2.5 skipped ones.
  EXPECT_EQ(single.expectedTotalMicros, 57500000);

  const EncoderTaskPlan joined = planEncoderTask({trimmed, title(titleText(2, 0x80, 0, 2, false))},
                                                 output("", false, true), "/out/.t.mp4", libavPlanServices());
  // In a join, one -ss on the output would cut the joined result and not the first title. The
  // start therefore moves into the filter graph, to the streams of the title it belongs to.
  EXPECT_FALSE(joined.workers[0].contains("-ss"));
  const QString graph = joined.workers[0][joined.workers[0].indexOf("-filter_complex") + 1];
  // After the cut the timestamps are set back to zero, since otherwise the 2.5 seconds would
  // remain as a gap.
  EXPECT_TRUE(graph.contains("[0:v:0]trim=start=2.500000,setpts=PTS-STARTPTS,scale=")) << graph.toStdString();
  EXPECT_TRUE(graph.contains("[0:i:0x80]atrim=start=2.500000,asetpts=PTS-STARTPTS,aresample")) << graph.toStdString();
  // The second title has no start, so its chain begins with the scaling and has no trim.
  EXPECT_TRUE(graph.contains("[1:v:0]scale=")) << graph.toStdString();

  const EncoderTaskPlan hooked = planEncoderTask({trimmed}, output("", false), "/out/.t.mp4", libavPlanServices());
  EXPECT_EQ(hooked.workers.size(), 1u);
}

// Each graph is one chain: the title's own treatments first, then the filters of the output.
// Deinterlacing precedes the overlay, so the subtitle is laid on finished pictures and is then
// scaled together with them. With eof_action=pass the pictures go on unchanged when the subtitle
// stream ends, instead of keeping its last picture.
TEST(DvdPlan, SubtitleAndDeinterlaceComeBeforeTheOutputFilters) {
  struct Case {
    int subtitleId;
    bool deinterlace;
    QString graph;
  };
  const Case cases[] = {
      {0x21, false, "[0:v:0][0:i:0x21]overlay=eof_action=pass[dvd0s];[dvd0s]scale=320:240[v]"},
      {0, true, "[0:v:0]yadif[dvd0i];[dvd0i]scale=320:240[v]"},
      {0x20, true,
       "[0:v:0]yadif[dvd0i];[dvd0i][0:i:0x20]overlay=eof_action=pass[dvd0s];[dvd0s]scale=320:240[v]"},
  };
  for (const Case& c : cases) {
    const EncoderTaskPlan plan = planEncoderTask({title(titleText(1, 0xC0, c.subtitleId, 1, c.deinterlace))},
                                                 output(" -vf scale=320:240"), "/out/.t.mp4", libavPlanServices());
    ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
    const QStringList& args = plan.workers[0];
    const qsizetype graphAt = args.indexOf("-filter_complex");
    ASSERT_GT(graphAt, 0);
    EXPECT_EQ(args[graphAt + 1], c.graph);
    // The audio id 0xC0 appears as 0x1c0, because ffmpeg names MPEG sound by its full start code.
    // Ids such as 0x80 or 0x20 are sub-streams and stay as they are.
    EXPECT_EQ(args.mid(graphAt + 2, 4), (QStringList{"-map", "[v]", "-map", "0:i:0x1c0"}));
    // ffmpeg does not take -vf for a stream that comes out of a complex graph, so the scaling has
    // to move into the graph.
    EXPECT_FALSE(args.contains("-vf"));
    // The command ends with -ac 1, then -af with its filter, then the file, which puts the channel
    // words five from the end.
    EXPECT_EQ(args.mid(args.size() - 5, 2), (QStringList{"-ac", "1"}));
    // The subtitle's first picture may come late: the probe gets more room.
    EXPECT_EQ(args.contains("-analyzeduration"), c.subtitleId != 0);
  }
}

TEST(DvdPlan, OutputChannelsAndSilentTitlesAreKept) {
  // The title asks for 2 channels and the output for 6. Two -ac words would contradict each other,
  // so the title's must give way.
  const EncoderTaskPlan sixChannels = planEncoderTask(
      {title(titleText(1, 0x80, 0, 2, false))}, output(" -ac 6"), "/out/.t.mp4", libavPlanServices());
  EXPECT_EQ(sixChannels.workers[0].count("-ac"), 1);
  // A title without sound has the audio id 0 and no audio in its facts. No stream may be picked by
  // id, and no channel count be set for it.
  const EncoderTaskPlan silent = planEncoderTask({title(titleText(1, 0, 0, 0, false), false)}, output(""),
                                                 "/out/.t.mp4", libavPlanServices());
  EXPECT_FALSE(silent.workers[0].join(' ').contains(":i:"));
  EXPECT_FALSE(silent.workers[0].contains("-ac"));
}

TEST(DvdPlan, JoinedTitlesEachGetTheirOwnPipe) {
  const QString first = titleText(1, 0x80, 0x20, 2, false);
  const QString second = titleText(3, 0xC0, 0, 2, false);
  const EncoderTaskPlan plan = planEncoderTask({title(first), title(second)}, output("", false, true), "/out/.t.mp4",
                                               libavPlanServices());
  ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
  const QStringList& args = plan.workers[0];
  EXPECT_TRUE(args.contains("pipe:3"));
  EXPECT_TRUE(args.contains("pipe:4"));
  // The order of the feeds is the order of the pipes: the first title goes to pipe 3 and the
  // second to pipe 4. Swapping them would give each input the wrong title.
  EXPECT_EQ(plan.feeds[0], (std::vector<WorkerFeed>{fed(first), fed(second)}));
  const QString graph = args[args.indexOf("-filter_complex") + 1];
  // Joined pictures must agree in size and pixel shape. Each title is first stretched to square
  // pixels and then brought to the common 720x576.
  EXPECT_TRUE(graph.startsWith("[0:v:0][0:i:0x20]overlay=eof_action=pass[dvd0s];[dvd0s]scale=iw*sar:ih,setsar=1,scale=720:576")) << graph.toStdString();
  EXPECT_TRUE(graph.contains("[1:v:0]scale=iw*sar:ih,setsar=1,scale=720:576")) << graph.toStdString();
  // The sound is brought to one common rate as well, 48000 here, after gaps in its timestamps have
  // been filled.
  EXPECT_TRUE(graph.contains("[0:i:0x80]aresample=async=1000:first_pts=0,aresample=48000")) << graph.toStdString();
  EXPECT_TRUE(graph.contains("[1:i:0x1c0]aresample=async=1000:first_pts=0,aresample=48000")) << graph.toStdString();
}

// With a hook the work is split: the first worker decodes and filters the pictures, the second
// takes the frames and encodes them. A pipe can be read just once, so the title is fed a second
// time to give the encoding worker its sound.
TEST(DvdPlan, HookedTaskFeedsBothWorkers) {
  const QString text = titleText(1, 0x81, 0, 2, true);
  const EncoderTaskPlan plan =
      planEncoderTask({title(text)}, output(" -vf scale=320:240", true), "/out/.t.mp4", libavPlanServices());
  ASSERT_TRUE(plan.errorText.isEmpty()) << plan.errorText.toStdString();
  ASSERT_EQ(plan.workers.size(), 2u);
  EXPECT_EQ(plan.feeds, (std::vector<std::vector<WorkerFeed>>{{fed(text)}, {fed(text)}}));
  const QStringList& decode = plan.workers[0];
  EXPECT_EQ(decode[decode.indexOf("-filter_complex") + 1], "[0:v:0]yadif[dvd0i];[dvd0i]scale=320:240[v]");
  EXPECT_TRUE(decode.contains("pipe:3"));
  const QStringList& encode = plan.workers[1];
  EXPECT_TRUE(encode.contains("pipe:3"));
  // For the encoding worker input 0 is the frames and input 1 the title, so the sound is mapped
  // from 1. The +2 skips the -map between the two.
  EXPECT_EQ(encode[encode.indexOf("0:v:0") + 2], "1:i:0x81");
  EXPECT_TRUE(encode.contains("-ac"));
}

}  // namespace

namespace {

// Adds three marks at 0, 1 and 2.5 seconds. The times count from the start of the output, so the
// first is 0 although the chapter is called 3.
TOutputOptions withChapters(TOutputOptions out) {
  out.ChapterMarks = {{0, "Chapter 3"}, {1000000, "Chapter 4"}, {2500000, "Chapter 5"}};
  return out;
}

}  // namespace

// A title's chapters reach the worker that writes the output as one more
// input, an ffmetadata document on the next fed pipe.
TEST(DvdPlan, ChapterMarksAreFedToTheWorkerThatWritesTheOutput) {
  const QString text = titleText(1, 0x80, 0, 2, false);
  const EncoderTaskPlan plain =
      planEncoderTask({title(text)}, withChapters(output(" -t 3")), "/out/.t.mp4", libavPlanServices());
  ASSERT_TRUE(plain.errorText.isEmpty()) << plain.errorText.toStdString();
  const QStringList& args = plain.workers[0];
  const qsizetype metadata = args.indexOf("ffmetadata");
  ASSERT_GT(metadata, 0);
  // The title has pipe 3, so the document comes on pipe 4. The 1 after -map_chapters is the number
  // of this input, counted from 0.
  EXPECT_EQ(args.mid(metadata - 1, 6), (QStringList{"-f", "ffmetadata", "-i", "pipe:4", "-map_chapters", "1"}));
  ASSERT_EQ(plain.feeds[0].size(), 2);
  // A feed carries either a title or a document, and the empty title marks this one as a document.
  EXPECT_FALSE(plain.feeds[0][1].title);
  // The output is limited to 3 seconds by -t, so the last chapter ends there and not at the
  // title's 60 seconds.
  EXPECT_EQ(plain.feeds[0][1].document, chapterMetadataText(withChapters(output("")).ChapterMarks, 3000000));

  const EncoderTaskPlan hooked =
      planEncoderTask({title(text)}, withChapters(output(" -t 3", true)), "/out/.t.mp4", libavPlanServices());
  ASSERT_EQ(hooked.workers.size(), 2u);
  EXPECT_FALSE(hooked.workers[0].contains("ffmetadata")) << "the decoding worker writes no output";
  const QStringList& encode = hooked.workers[1];
  const qsizetype at = encode.indexOf("-map_chapters");
  ASSERT_GT(at, 0);
  EXPECT_EQ(encode[at + 1], "2") << "after the frames and the title's sound";
  EXPECT_EQ(hooked.feeds[1].size(), 2);

  // Without marks no document is fed, and mapping chapters from an input that does not exist would
  // make ffmpeg fail.
  const EncoderTaskPlan none = planEncoderTask({title(text)}, output(" -t 3"), "/out/.t.mp4", libavPlanServices());
  EXPECT_FALSE(none.workers[0].contains("-map_chapters"));
}

TEST(DvdPlan, ChapterDocumentsEndEachChapterWhereTheNextBegins) {
  const std::vector<ChapterMark> marks{{0, "Chapter 1"}, {1500000, "A=b;c#d"}};
  // Times are written in milliseconds, so the mark at 1500000 microseconds starts at 1500, which
  // is also where the first chapter ends. The last one ends at the given 4 seconds. The signs =, ;
  // and # have a meaning in the format and get a backslash in titles.
  EXPECT_EQ(chapterMetadataText(marks, 4000000),
            ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\ntitle=Chapter 1\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=4000\ntitle=A\\=b\\;c\\#d\n");
  // The given end of 0 lies before the start at 2 seconds. The chapter still gets a length of one
  // millisecond, 2000 to 2001, so that its end never precedes its start.
  EXPECT_TRUE(chapterMetadataText({{2000000, "x"}}, 0).contains("START=2000\nEND=2001\n"));
}
