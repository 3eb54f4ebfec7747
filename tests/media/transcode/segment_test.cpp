#include "support/Readback.h"
#include "support/TypedJob.h"
#include "conversion/ItemEffects.h"
#include "conversion/ResumeJournal.h"
#include "media/probe/OldFilmClip.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/SegmentWork.h"
#include "media/transcode/SourcePictureScan.h"
#include "media/transcode/TFFEncoder.h"

#include "dvdtitles/DvdInputText.h"
#include "support/DvdFixture.h"
#include "support/TestMedia.h"
#include "support/TrackMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <numeric>

using namespace ferrowind;

namespace {

constexpr int64_t kSecond = 1000000;

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "test_media";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

// Pieces of 4 to 12 s from 10 s on, so that a 30 s clip is cut as a long film is.
SegmentRules testRules() { return {10 * kSecond, 4 * kSecond, 6 * kSecond, 12 * kSecond}; }

// 30 s, 25 fps, a key picture every 2 s, sound.
QString sourceClip(const QTemporaryDir& dir) {
  const QString file = dir.filePath("source.mp4");
  EXPECT_TRUE(testmedia::makeClip(file, 30, 320, 240, 25, true, {"-c:v", "libx264", "-g", "50", "-c:a", "aac"}));
  return file;
}

const QString kOutputWords = " -c:v libx264 -preset ultrafast -b:v 600k -c:a aac -b:a 96k -t 30";

using testmedia::Readback;
using testmedia::readBack;

// The PSNR of each picture of `file` against `source`.
std::vector<double> picturePsnr(const QString& file, const QString& source, const QString& statsFile) {
  EXPECT_TRUE(testmedia::runFfmpeg({"-i", file, "-i", source, "-lavfi", "[0:v][1:v]psnr=stats_file=" + statsFile,
                                    "-f", "null", "-"}));
  QFile stats(statsFile);
  std::vector<double> values;
  if (!stats.open(QIODevice::ReadOnly)) return values;
  for (const QByteArray& line : stats.readAll().split('\n')) {
    const int at = line.indexOf("psnr_avg:");
    if (at >= 0) values.push_back(line.mid(at + 9).split(' ').front().toDouble());
  }
  return values;
}

// The cut run's pictures against the reference, beside the whole run's: the
// same mean within 1 dB, no picture far below the whole run's worst (a piece
// that took a neighbour's pictures, or another look, would fall far below),
// and the pictures either side of each join within 1 dB of the mean. With
// `keyPicturesCapped`, the first picture of a piece, a key picture, is also no
// better than the whole run's best.
void expectSeamsOfAWholeRun(const QString& folder, size_t pictures, const std::vector<SegmentState>& segments,
                            bool keyPicturesCapped) {
  const QDir dir(folder);
  const QString reference = dir.filePath("reference.mkv");
  const std::vector<double> psnr = picturePsnr(dir.filePath("cut.mp4"), reference, dir.filePath("c.log"));
  const std::vector<double> wholePsnr = picturePsnr(dir.filePath("whole.mp4"), reference, dir.filePath("w.log"));
  ASSERT_EQ(psnr.size(), pictures);
  ASSERT_EQ(wholePsnr.size(), pictures);
  const double mean = std::accumulate(psnr.begin(), psnr.end(), 0.0) / psnr.size();
  const double wholeMean = std::accumulate(wholePsnr.begin(), wholePsnr.end(), 0.0) / wholePsnr.size();
  EXPECT_NEAR(mean, wholeMean, 1.0);
  EXPECT_GE(*std::min_element(psnr.begin(), psnr.end()), *std::min_element(wholePsnr.begin(), wholePsnr.end()) - 1.0);
  for (size_t k = 1; k < segments.size(); ++k) {
    const int first = segments[k].firstPicture;
    EXPECT_NEAR(psnr[first - 1], mean, 1.0) << "the last picture before piece " << k;
    EXPECT_GE(psnr[first], mean - 1.0) << "the first picture of piece " << k;
    if (keyPicturesCapped) {
      EXPECT_LE(psnr[first], *std::max_element(wholePsnr.begin(), wholePsnr.end()) + 1.0)
          << "the first picture of piece " << k;
    }
  }
}

class SegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    ASSERT_TRUE(m_dir.isValid());
    m_source = sourceClip(m_dir);
  }

  // Runs one task to its end (or until `stopWhen` holds, then stops it).
  TerminateInfo convert(const QString& output, const SegmentingSettings& segmenting,
                        const std::function<bool()>& stopWhen = {}, const std::vector<ChapterMark>& chapters = {},
                        const std::function<void(TFFEncoder&, TOutputOptions&)>& prepare = {}) {
    TFFEncoder encoder;
    std::vector<TerminateInfo> ends;
    bool ended = false;
    QObject::connect(&encoder, &TFFEncoder::OnTerminate, [&](const TerminateInfo& info) { ends.push_back(info); });
    QObject::connect(&encoder, &TFFEncoder::runEnded, [&] { ended = true; });
    EXPECT_EQ(encoder.AddTask(m_input ? *m_input : testjob::inputOf(m_source, {})), 0) << encoder.LastError().toStdString();
    TOutputOptions out = testjob::outputOf(output, kOutputWords, false, false, false);
    out.ChapterMarks = chapters;
    if (prepare) prepare(encoder, out);
    EXPECT_GE(encoder.SetOutput(0, out), 0);
    encoder.SetSegmenting(segmenting);
    encoder.StartTask(1);
    QElapsedTimer timer;
    timer.start();
    bool stopped = false;
    while (!ended && timer.elapsed() < 240000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (!stopped && stopWhen && stopWhen()) {
        encoder.StopAll();
        stopped = true;
      }
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(ends.empty());
    return ends.empty() ? TerminateInfo{} : ends.front();
  }

  SegmentingSettings cutting(std::shared_ptr<ResumeJournal> journal) const {
    SegmentingSettings settings;
    settings.enabled = true;
    settings.rules = testRules();
    settings.processors = 4;
    settings.journal = std::move(journal);
    return settings;
  }

  std::shared_ptr<ResumeJournal> freshJournal() const {
    return std::make_shared<ResumeJournal>(resumeStatePath(m_dir.path()), ResumeState{});
  }

  QStringList hiddenLeftovers() const {
    QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    return names.filter(QRegularExpression("^\\.(?!ferrowind-resume)"));
  }

  QTemporaryDir m_dir;
  QString m_source;
  std::optional<TInputOptions> m_input;  // another source than m_source
};

TEST_F(SegmentTest, TheSourcesPicturesAreFoundWithoutDecoding) {
  int64_t end = 0;
  QString error;
  const auto pictures = scanSourcePictures(m_source, 0, 0, &end, &error);
  ASSERT_TRUE(pictures) << error.toStdString();
  EXPECT_EQ(pictures->size(), 750u);
  EXPECT_EQ(end, 30 * kSecond);
  EXPECT_EQ(std::count_if(pictures->begin(), pictures->end(), [](const SourcePicture& p) { return p.key; }), 15);
  const auto span = scanSourcePictures(m_source, 5 * kSecond, 10 * kSecond, &end, &error);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->size(), 250u);
  EXPECT_EQ(span->front().timeMicros, 5 * kSecond);
  EXPECT_EQ(end, 15 * kSecond);
  EXPECT_FALSE(scanSourcePictures(m_dir.filePath("none.mp4"), 0, 0, &end, &error));
}

TEST_F(SegmentTest, ACutRunEqualsAWholeRunInPicturesTimesSoundAndQuality) {
  const TerminateInfo whole = convert(m_dir.filePath("whole.mp4"), {});
  ASSERT_TRUE(whole.Finished) << whole.ErrorText.toStdString();
  auto journal = freshJournal();
  const TerminateInfo cut = convert(m_dir.filePath("cut.mp4"), cutting(journal), {},
                                   {{0, "Opening"}, {13 * kSecond, "Middle"}});
  ASSERT_TRUE(cut.Finished) << cut.ErrorText.toStdString();

  const TaskState state = journal->task(0);
  ASSERT_GE(state.segments.size(), 3u);
  EXPECT_TRUE(state.finished);
  EXPECT_EQ(state.written.fileName, "cut.mp4");
  // The parts are gone once joined; only the journal stays for the batch to remove.
  EXPECT_EQ(hiddenLeftovers(), QStringList());

  const Readback a = readBack(m_dir.filePath("whole.mp4"));
  const Readback b = readBack(m_dir.filePath("cut.mp4"));
  EXPECT_EQ(b.videoCodec, "h264");
  // The chapters reach the joined whole.
  QString chapters;
  testmedia::runProgram("ffprobe", {"-v", "error", "-show_entries", "chapter=start_time", "-of", "csv=p=0",
                                    m_dir.filePath("cut.mp4")},
                        &chapters);
  EXPECT_EQ(chapters.split('\n', Qt::SkipEmptyParts), QStringList({"0.000000", "13.000000"}));
  ASSERT_EQ(a.pictureTimes.size(), 750);
  EXPECT_EQ(b.pictureTimes, a.pictureTimes);
  EXPECT_NEAR(b.soundSeconds, a.soundSeconds, 0.03);

  // The pictures at every join look as the run's others do: none falls below
  // the mean by more than 1 dB, and the first of a piece (a key picture) is
  // no better than the whole run's own key pictures are.
  const std::vector<double> psnr = picturePsnr(m_dir.filePath("cut.mp4"), m_source, m_dir.filePath("psnr.log"));
  const std::vector<double> wholePsnr = picturePsnr(m_dir.filePath("whole.mp4"), m_source, m_dir.filePath("w.log"));
  ASSERT_EQ(psnr.size(), 750u);
  ASSERT_EQ(wholePsnr.size(), 750u);
  const double mean = std::accumulate(psnr.begin(), psnr.end(), 0.0) / psnr.size();
  const double wholeMean = std::accumulate(wholePsnr.begin(), wholePsnr.end(), 0.0) / wholePsnr.size();
  const double wholeBest = *std::max_element(wholePsnr.begin(), wholePsnr.end());
  EXPECT_NEAR(mean, wholeMean, 1.0);
  for (size_t k = 1; k < state.segments.size(); ++k) {
    const int first = state.segments[k].firstPicture;
    EXPECT_NEAR(psnr[first - 1], mean, 1.0) << "the last picture before piece " << k;
    EXPECT_GE(psnr[first], mean - 1.0) << "the first picture of piece " << k;
    EXPECT_LE(psnr[first], wholeBest + 1.0) << "the first picture of piece " << k;
  }
}

TEST_F(SegmentTest, AStoppedRunContinuesFromItsFinishedPiecesAndEqualsAWholeRun) {
  const TerminateInfo whole = convert(m_dir.filePath("whole.mp4"), {});
  ASSERT_TRUE(whole.Finished) << whole.ErrorText.toStdString();
  const Readback expected = readBack(m_dir.filePath("whole.mp4"));
  const QString journalPath = resumeStatePath(m_dir.path());

  const struct {
    const char* what;
    bool powerCut;  // the newest finished piece did not reach the disc
  } cases[] = {{"stopped", false}, {"power cut", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString output = m_dir.filePath(QStringLiteral("resumed-%1.mp4").arg(c.powerCut));
    QFile::remove(journalPath);
    auto journal = freshJournal();
    auto donePieces = [&] {
      const TaskState task = journal->task(0);
      return std::count_if(task.segments.begin(), task.segments.end(), [](const SegmentState& s) { return s.done; });
    };
    const TerminateInfo stopped = convert(output, cutting(journal), [&] { return donePieces() >= 2; });
    ASSERT_FALSE(stopped.Finished);
    ASSERT_FALSE(QFileInfo::exists(output));

    QString error;
    auto recorded = readResumeState(journalPath, &error);
    ASSERT_TRUE(recorded) << error.toStdString();
    QStringList kept;
    QString newest;
    for (const SegmentState& s : recorded->tasks[0].segments) {
      if (!s.done) continue;
      kept << s.part.fileName;
      if (newest.isEmpty() || QFileInfo(m_dir.filePath(s.part.fileName)).lastModified() >=
                                  QFileInfo(m_dir.filePath(newest)).lastModified())
        newest = s.part.fileName;
    }
    ASSERT_GE(kept.size(), 2);
    if (c.powerCut) {
      QFile::remove(m_dir.filePath(newest));
      kept.removeAll(newest);
    }
    const ResumeCheck check = checkResumeState(*recorded, m_dir.path());
    EXPECT_EQ(check.segmentsKept, kept.size());
    auto resumed = std::make_shared<ResumeJournal>(journalPath, check.state);
    const TerminateInfo end = convert(output, cutting(resumed));
    ASSERT_TRUE(end.Finished) << end.ErrorText.toStdString();
    // The kept pieces were joined as they were, not encoded again.
    QStringList joined;
    for (const SegmentState& s : resumed->task(0).segments) joined << s.part.fileName;
    for (const QString& name : kept) EXPECT_TRUE(joined.contains(name)) << name.toStdString();
    if (c.powerCut) {
      EXPECT_FALSE(joined.contains(newest));
    }

    const Readback b = readBack(output);
    EXPECT_EQ(b.pictureTimes, expected.pictureTimes);
    EXPECT_NEAR(b.soundSeconds, expected.soundSeconds, 0.03);
    EXPECT_EQ(hiddenLeftovers(), QStringList());
  }
}

}  // namespace

namespace {

EncoderInput typedSource() {
  EncoderInput input;
  input.options = testjob::inputOf("/in/film.mp4", " -ss 5");
  input.facts.hasVideo = input.facts.hasAudio = true;
  input.facts.width = 1280, input.facts.height = 720, input.facts.rateNum = 25, input.facts.rateDen = 1;
  input.facts.sampleRate = 48000, input.facts.channels = 2, input.facts.durationMicros = 600 * kSecond;
  return input;
}

// A built MP4 job: every field a piece or the sound worker must keep or drop.
TOutputOptions typedJob() {
  TOutputOptions output = testjob::outputOf("/out/film.mp4", " -c:v libx265 -b:v 2000k -c:a aac -b:a 128k -t 300");
  output.Video.tag = "hvc1";
  output.Video.threads = 8;
  output.Video.filters = {"scale=640:360"};
  output.Audio.volume = 200;
  output.Container.indexFirst = true;
  output.Metadata.push_back({{}, "major_brand", {}});
  output.ChapterMarks = {{0, "One"}, {60 * kSecond, "Two"}};
  return output;
}

QString valueAfter(const QStringList& words, const char* option) {
  const qsizetype at = words.lastIndexOf(QLatin1String(option));
  return at >= 0 && at + 1 < words.size() ? words[at + 1] : QString();
}

}  // namespace

// A piece is the same typed job read from another start for another span,
// with no sound and none of the final container's muxer; the sound worker is
// the job without picture, its sound settings whole (the volume too); the
// join keeps the container's muxer and codec tag.
TEST(SegmentWork, PiecesAndTheSoundAreTheTypedJobWithOtherFields) {
  EncoderInput pieceInput = typedSource();
  TOutputOptions piece = typedJob();
  applyPiece(pieceInput, piece, PieceJob{42 * kSecond, 30 * kSecond, 1500000, 3, 12});
  const EncoderTaskPlan piecePlan = planEncoderTask({pieceInput}, piece, "/out/p.nut", libavPlanServices());
  ASSERT_EQ(piecePlan.workers.size(), 1u) << piecePlan.errorText.toStdString();
  const QStringList& p = piecePlan.workers[0];
  EXPECT_EQ(valueAfter(p, "-ss"), "42.000000");
  EXPECT_EQ(valueAfter(p, "-t"), "30.000000") << "the input's span, not the task's length";
  EXPECT_EQ(p.count("-t"), 1);
  EXPECT_EQ(valueAfter(p, "-vf"), "setpts=PTS-STARTPTS,scale=640:360");
  EXPECT_EQ(valueAfter(p, "-b:v"), "1500k");
  EXPECT_EQ(valueAfter(p, "-threads"), "3");
  EXPECT_EQ(valueAfter(p, "-force_key_frames"), "expr:eq(n,12)");
  EXPECT_EQ(valueAfter(p, "-forced-idr"), "1");
  for (const char* gone : {"-c:a", "-b:a", "-vol", "-af", "-movflags", "-tag:v", "-map_chapters"}) {
    EXPECT_FALSE(p.contains(gone)) << gone;
  }
  for (const char* kept : {"-an", "-sn", "-dn"}) EXPECT_TRUE(p.contains(kept)) << kept;
  EXPECT_EQ(piecePlan.expectedTotalMicros, 30 * kSecond);

  EncoderInput soundInput = typedSource();
  TOutputOptions sound = typedJob();
  applySoundOnly(soundInput, sound);
  const EncoderTaskPlan soundPlan = planEncoderTask({soundInput}, sound, "/out/s.mka", libavPlanServices());
  ASSERT_EQ(soundPlan.workers.size(), 1u) << soundPlan.errorText.toStdString();
  const QStringList& s = soundPlan.workers[0];
  EXPECT_EQ(valueAfter(s, "-ss"), "5.000000");
  EXPECT_EQ(valueAfter(s, "-vol"), "200");
  EXPECT_EQ(valueAfter(s, "-c:a"), "aac");
  EXPECT_EQ(valueAfter(s, "-b:a"), "128k");
  EXPECT_EQ(valueAfter(s, "-t"), "300.000000");
  for (const char* gone : {"-c:v", "-b:v", "-vf", "-movflags", "-metadata", "-f"}) EXPECT_FALSE(s.contains(gone)) << gone;
  for (const char* kept : {"-vn", "-sn", "-dn"}) EXPECT_TRUE(s.contains(kept)) << kept;
  EXPECT_EQ(soundPlan.expectedTotalMicros, 300 * kSecond);

  const QStringList join = joinWorkerWords("/out/list", "/out/s.mka", typedJob(), "/out/.part.mp4", true);
  EXPECT_EQ(valueAfter(join, "-movflags"), "+faststart");
  EXPECT_EQ(valueAfter(join, "-tag:v"), "hvc1");
  EXPECT_EQ(valueAfter(join, "-c"), "copy");

}

namespace {

// The old-film look and noise through the picture hook, each worker of the
// task with a renderer of its own as the batch gives it.
struct HookedLook {
  EffectSettings settings;
  std::mutex lock;
  std::map<int, std::unique_ptr<ItemEffectRenderer>> renderers;
  std::set<int> workers;

  HookedLook() {
    settings.OldFilm = 20;
    settings.Noise = 30;
  }
  std::function<void(TFFEncoder&, TOutputOptions&)> installer(const QString& words = {}) {
    return [this, words](TFFEncoder& encoder, TOutputOptions& out) {
      if (!words.isEmpty()) out = testjob::outputOf(out.FileName, words);
      out.VideoInputHook = true;
      encoder.OnVideoInputHook = [this](HookInfo& hook) {
        std::lock_guard guard(lock);
        workers.insert(hook.Worker);
        auto& renderer = renderers[hook.Worker];
        if (!renderer) {
          renderer = std::make_unique<ItemEffectRenderer>([]() -> std::unique_ptr<OldFilmFrameSource> {
            auto clip = std::make_unique<OldFilmClip>();
            if (!clip->open(QStringLiteral(FERROWIND_APP_DIR "/Data/oldfilm.dat"))) return nullptr;
            return clip;
          });
        }
        renderer->renderTaskPicture(settings, hook.picture, hook.PictureIndex);
      };
    };
  }
};

}  // namespace

// The look is made per picture from its number in the task: a cut run's
// pieces, each hooked by its own worker, give the pictures a whole run
// gives, measured against the whole run encoded without loss.
TEST_F(SegmentTest, AHookedCutRunLooksAsAHookedWholeRunDoes) {
  HookedLook lossless;
  const TerminateInfo reference =
      convert(m_dir.filePath("reference.mkv"), {}, {}, {},
              lossless.installer(" -c:v libx264 -preset ultrafast -qp 0 -an -t 30"));
  ASSERT_TRUE(reference.Finished) << reference.ErrorText.toStdString();
  // An encoder that keeps two threads busy at this size, so that Auto runs
  // two pieces at once on four processors.
  const QString words = " -c:v mpeg4 -b:v 800k -c:a aac -b:a 96k -t 30";
  HookedLook wholeLook;
  const TerminateInfo whole = convert(m_dir.filePath("whole.mp4"), {}, {}, {}, wholeLook.installer(words));
  ASSERT_TRUE(whole.Finished) << whole.ErrorText.toStdString();
  HookedLook cutLook;
  auto journal = freshJournal();
  const TerminateInfo cut = convert(m_dir.filePath("cut.mp4"), cutting(journal), {}, {}, cutLook.installer(words));
  ASSERT_TRUE(cut.Finished) << cut.ErrorText.toStdString();
  const TaskState state = journal->task(0);
  ASSERT_GE(state.segments.size(), 3u);
  EXPECT_GE(cutLook.workers.size(), 2u) << "the pieces ran in parallel workers";
  EXPECT_EQ(hiddenLeftovers(), QStringList());

  const Readback a = readBack(m_dir.filePath("whole.mp4"));
  const Readback b = readBack(m_dir.filePath("cut.mp4"));
  ASSERT_EQ(a.pictureTimes.size(), 750);
  EXPECT_EQ(b.pictureTimes, a.pictureTimes);
  EXPECT_NEAR(b.soundSeconds, a.soundSeconds, 0.03);

  expectSeamsOfAWholeRun(m_dir.path(), 750, state.segments, true);
}

// A title comes through a pipe that cannot seek: each piece is fed the bytes
// from a key picture before it and picks its pictures by the title's clock;
// the joined output equals a whole run's, measured against the title
// converted without loss.
TEST_F(SegmentTest, ADvdTitleIsCutByItsClockAndEqualsAWholeRun) {
  const QString image = dvdfixture::longTitleImage();
  ASSERT_FALSE(image.isEmpty());
  const DvdInput title{image, 1, 1, 2, 0x80, 0, 2, false};
  m_input = testjob::inputOf(dvdInputText(title), " -ss 0", title);
  auto words = [](const QString& text) {
    return [text](TFFEncoder&, TOutputOptions& out) { out = testjob::outputOf(out.FileName, text); };
  };
  // Quality words: the pieces' bit rates are the file test's; here a join
  // shows in the picture or not at all.
  const QString lossy = " -c:v libx264 -preset ultrafast -crf 26 -c:a aac -b:a 96k";
  const TerminateInfo reference = convert(m_dir.filePath("reference.mkv"), {}, {}, {}, words(" -c:v ffv1 -an"));
  ASSERT_TRUE(reference.Finished) << reference.ErrorText.toStdString();
  const TerminateInfo whole = convert(m_dir.filePath("whole.mp4"), {}, {}, {}, words(lossy));
  ASSERT_TRUE(whole.Finished) << whole.ErrorText.toStdString();
  auto journal = freshJournal();
  const TerminateInfo cut = convert(m_dir.filePath("cut.mp4"), cutting(journal), {}, {}, words(lossy));
  ASSERT_TRUE(cut.Finished) << cut.ErrorText.toStdString();
  const TaskState state = journal->task(0);
  ASSERT_GE(state.segments.size(), 2u);
  EXPECT_EQ(hiddenLeftovers(), QStringList());

  const Readback a = readBack(m_dir.filePath("whole.mp4"));
  const Readback b = readBack(m_dir.filePath("cut.mp4"));
  ASSERT_EQ(a.pictureTimes.size(), 600);
  EXPECT_EQ(b.pictureTimes, a.pictureTimes);
  // The title's sound runs an AC-3 frame past its pictures, which the
  // whole sound keeps.
  EXPECT_NEAR(b.soundSeconds, a.soundSeconds, 0.05);

  expectSeamsOfAWholeRun(m_dir.path(), 600, state.segments, false);
}

// Chosen sound tracks and a burnt subtitle are kept by a whole run alone (the
// pieces carry the picture, the sound worker one track): such a task runs
// whole even where it could be cut, and its output is whole and right.
TEST_F(SegmentTest, ATaskWithChosenTracksOrABurntSubtitleRunsWholeAndRight) {
  const QString captions = trackmedia::clip("captions.srt");
  ASSERT_FALSE(captions.isEmpty());
  const QString source = m_dir.filePath("tracks.mkv");
  ASSERT_TRUE(testmedia::runFfmpeg({"-i", m_source, "-f", "lavfi", "-i", "sine=frequency=660:duration=30", "-i",
                                    captions, "-map", "0:v", "-map", "0:a", "-map", "1:a", "-map", "2", "-c:v", "copy",
                                    "-c:a", "aac", "-c:s", "srt", source}));
  m_input = testjob::inputOf(source);
  const QString plainOut = m_dir.filePath("plain.mp4");
  ASSERT_TRUE(convert(plainOut, {}).Finished);

  const struct {
    const char* what;
    bool twoTracks;
    bool burn;
  } cases[] = {{"two sound tracks", true, false}, {"burnt subtitle", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString output = m_dir.filePath(QStringLiteral("%1.mp4").arg(c.burn ? "burnt" : "tracks"));
    QFile::remove(resumeStatePath(m_dir.path()));
    auto journal = freshJournal();
    const TerminateInfo end = convert(output, cutting(journal), {}, {}, [&c](TFFEncoder&, TOutputOptions& out) {
      out.TracksChosen = true;
      out.Tracks = {OutputTrack{OutputTrack::Kind::Audio, 1, 0, {}, {}, "eng", {}, true, false}};
      if (c.twoTracks) out.Tracks.push_back(OutputTrack{OutputTrack::Kind::Audio, 2, 0, {}, {}, "fra", {}, false, false});
      if (c.burn) out.Burn = SubtitleBurn{0, false};
    });
    ASSERT_TRUE(end.Finished) << end.ErrorText.toStdString();
    EXPECT_TRUE(journal->task(0).segments.empty()) << "the task ran whole";
    EXPECT_EQ(hiddenLeftovers(), QStringList());
    const Readback back = readBack(output);
    EXPECT_EQ(back.pictureTimes.size(), 750);
    EXPECT_NEAR(back.soundSeconds, 30.0, 0.1);
    QString streams;
    testmedia::runProgram("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", output},
                          &streams);
    EXPECT_EQ(streams.split('\n', Qt::SkipEmptyParts).count("audio"), c.twoTracks ? 2 : 1);
    if (c.burn) {
      // "HELLO WORLD" from 0.5 to 2.5 s: those pictures differ from the plain
      // run's; from 6 s on, with no subtitle, they do not.
      const std::vector<double> psnr = picturePsnr(output, plainOut, m_dir.filePath("burn.log"));
      ASSERT_EQ(psnr.size(), 750u);
      const double without = *std::min_element(psnr.begin() + 150, psnr.end());
      EXPECT_LT(psnr[37], without - 5.0) << "at 1.5 s, against " << without << " from 6 s on";
    }
  }
}
