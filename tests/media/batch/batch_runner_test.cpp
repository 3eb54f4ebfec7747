/*
 * Runs BatchRunner on clips made on the spot and judges it by what it signals, what the rows show
 * and what the written files contain. A test makes clips in a temporary folder, adds them to the
 * item list under a catalogue profile and hands list, encoder and lookup to a runner. run()
 * connects the signals, starts the runner and spins an event loop until runEnded, so events keep
 * flowing while the test waits. The outputs are then reopened with TFFDecoder. Later tests repeat
 * this over tables: disc formats, video encoders and, last, the whole catalogue with one test per
 * profile.
 */
#include "media/batch/BatchRunner.h"
#include "common/FileIdentity.h"
#include "conversion/ItemJsonIo.h"
#include "conversion/ResumeState.h"
#include "media/transcode/EncoderLibav.h"
#include "sources/ItemJson.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/TFFEncoder.h"
#include "profiles/FormatCatalogue.h"
#include "profiles/ProfileLists.h"
#include "conversion/EncoderNames.h"
#include "media/addvideo/AddVideoFiles.h"
#include "support/CoreApp.h"
#include "support/TestMedia.h"

#include "support/ContainerEncoders.h"
#include "support/ShippedCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace ferrowind;

namespace {

using testcatalogue::shippedCatalogue;
using testcatalogue::profileByName;

// One run of the runner, with what it reported.
struct RunRecord {
  QStringList messages;
  QStringList failures;
  QStringList outputs;
  // Stays false when start() found nothing to do or the time limit in run() struck, which is why
  // tests assert it before they look at the rest.
  bool ended = false;
  bool cancelled = false;
  // A count of how often the signal came, not a time.
  int firstProgress = 0;
};

// gtest builds a new fixture for each test, so folder, item list and encoder start empty and
// nothing carries over from one test to the next.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: the event loop and timers in run() need an application object.
    testapp::coreApplication();
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
  }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  // A failed ASSERT in here returns from add() alone and the test goes on, so tests that index
  // into m_items check its count themselves.
  void add(const QStringList& files, int profile) {
    const AddFilesResult result = addVideoFiles(m_items, files, shippedCatalogue(), profile);
    ASSERT_TRUE(result.skipped.empty()) << fileSkipText(result.skipped.front().reason).toStdString();
  }

  // Points at the "out" folder that SetUp made. Tests that need other processors, a norm or a VBR
  // level change the returned copy.
  BuildContext context(bool merge = false) const {
    BuildContext c;
    c.OutputFolder = m_dir.filePath("out");
    c.Merge = merge;
    c.Processors = 2;
    return c;
  }

  // Starts a run and waits for its end; `whileRunning` runs after the first progress report.
  RunRecord run(BatchRunner& runner, const BuildContext& c, const RunSettings& settings,
                const std::function<void()>& whileRunning = {}) {
    // The lambdas below hold references to this record and loop and stay connected after the
    // return, so a runner goes through run() once; the tests build a new one for each run.
    RunRecord record;
    QEventLoop loop;
    // The signals are connected before start(), so whatever the runner emits while starting is
    // recorded too.
    QObject::connect(&runner, &BatchRunner::message, [&](const QString& t) { record.messages << t; });
    QObject::connect(&runner, &BatchRunner::taskFailed, [&](const QString& t) { record.failures << t; });
    QObject::connect(&runner, &BatchRunner::taskFinished, [&](int, const QString& o) { record.outputs << o; });
    QObject::connect(&runner, &BatchRunner::firstProgress, [&] {
      ++record.firstProgress;
      // The zero timer puts the callback off until the signal has returned to the event loop. It
      // can then cancel the runner or process events itself without standing inside the runner's
      // own emit.
      if (whileRunning) QTimer::singleShot(0, whileRunning);
    });
    QObject::connect(&runner, &BatchRunner::runEnded, [&](bool cancelled, const QString&) {
      record.ended = true;
      record.cancelled = cancelled;
      loop.quit();
    });
    // With no task started there may be no runEnded to wait for, so the loop is not entered and
    // the record goes back with ended false.
    if (runner.start(c, settings) == 0) return record;
    // Turns a hang into a failure: after 120 s the loop quits with ended still false. The loop is
    // the timer's receiver, so a timer left over from a quick run dies with it.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return record;
  }

  // Declared first and so destroyed last: the encoder is gone before the folder its workers write
  // to is deleted.
  QTemporaryDir m_dir;
  ItemList m_items;
  TFFEncoder m_encoder;
  FfmpegEncoderLookup m_lookup;
};

// Plain mean of the three colour bytes of each pixel, without luma weights, in the range 0 to 255.
// A file that can't be opened, sought or decoded gives -1, which no real picture can.
double meanLuma(const QString& file, int64_t atMicros) {
  TFFDecoder decoder;
  // The order matters: the seek needs an open file, and the picture size read below is that of the
  // picture decoded here.
  if (!decoder.open(file) || !decoder.seek(atMicros) || !decoder.decodeNextPicture()) return -1;
  Frame24 picture(decoder.pictureWidth(), decoder.pictureHeight());
  if (!decoder.copyPicture(picture.view())) return -1;
  double sum = 0;
  for (int y = 0; y < picture.height(); ++y) {
    const uint8_t* row = picture.row(y);
    for (int x = 0; x < picture.width() * 3; ++x) sum += row[x];
  }
  return sum / (double(picture.width()) * picture.height() * 3);
}

TEST_F(RunnerTest, ABrokenInputIsReportedAndTheGoodOnesFinish) {
  for (const char* name : {"one.avi", "two.avi", "three.avi"}) {
    // The numbers are seconds, width, height and frames per second; the flag asks for a sound
    // track, and the list holds further ffmpeg options.
    ASSERT_TRUE(testmedia::makeClip(path(name), 1, 160, 120, 25, true, {"-c:v", "mpeg4"}));
  }
  add({path("one.avi"), path("two.avi"), path("three.avi")}, profileByName("MP4 Video (*.mp4)"));
  ASSERT_EQ(m_items.count(), 3);
  // The second file breaks after it was added.
  ASSERT_TRUE(testmedia::writeFile(path("two.avi"), "not a video any more"));
  BatchRunner runner(m_items, m_encoder, m_lookup);
  RunSettings settings;
  settings.batchCountPosition = 1;
  const RunRecord record = run(runner, context(), settings);
  ASSERT_TRUE(record.ended);
  EXPECT_FALSE(record.cancelled);
  ASSERT_EQ(record.messages.size(), 1);
  EXPECT_TRUE(record.messages[0].startsWith("Title open error: ")) << record.messages[0].toStdString();
  // A bare prefix is not enough: the message must also carry a reason.
  EXPECT_GT(record.messages[0].size(), QString("Title open error: ").size());
  EXPECT_EQ(record.outputs.size(), 2);
  EXPECT_EQ(m_items.at(0)->ProgressPercent, 100);
  EXPECT_EQ(m_items.at(1)->ProgressPercent, 0);
  EXPECT_EQ(m_items.at(2)->ProgressPercent, 100);
  for (const QString& output : record.outputs) EXPECT_TRUE(QFile::exists(output)) << output.toStdString();
  // Tasks are numbered without the input that failed to open, so task 1 belongs to row 2. Code
  // that maps a task to its row has to go through this table and can't use the task number as the
  // row.
  EXPECT_EQ(runner.state().taskToItem, (std::vector<int>{0, 2}));
}

// The runner hands the transcoder what the list's probe found, so the item
// must say exactly what the prober said, and of which state of the file.
TEST_F(RunnerTest, ItemsHandOverWhatTheirProbeFound) {
  ASSERT_TRUE(testmedia::makeClip(path("sound.mp4"), 1, 160, 120, 25, true));
  // Differs from the first clip in size, length, rate and sound, so facts mixed up between the two
  // items would show.
  ASSERT_TRUE(testmedia::makeClip(path("silent.avi"), 2, 320, 240, 30, false, {"-c:v", "mpeg4"}));
  add({path("sound.mp4"), path("silent.avi")}, profileByName("MP4 Video (*.mp4)"));
  ASSERT_EQ(m_items.count(), 2);
  for (const auto& item : m_items) {
    const std::optional<KnownInput> known = knownInputOf(*item);
    ASSERT_TRUE(known.has_value()) << item->SourcePath.toStdString();
    EXPECT_EQ(known->identity, fileIdentityOf(item->SourcePath));
    // A fresh decoder probes the file again, and the facts kept with the item must equal this
    // second result.
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(item->SourcePath));
    EXPECT_EQ(known->facts, sourceFactsOf(decoder.facts())) << item->SourcePath.toStdString();
  }
  EXPECT_TRUE(knownInputOf(*m_items.at(0))->facts.hasAudio);
  EXPECT_FALSE(knownInputOf(*m_items.at(1))->facts.hasAudio);

  // An item read back from its JSON form vouches for nothing.
  TDVDItem readBack;
  QString error;
  ASSERT_TRUE(itemFromJson(itemToJson(*m_items.at(0)), &readBack, &error)) << error.toStdString();
  EXPECT_FALSE(knownInputOf(readBack).has_value());
}

// The status line's remaining time is the whole queue's while tasks run two
// at a time, each cut into pieces: it falls as the batch proceeds and ends
// near zero; each row shows its pieces as one bar that only rises, to 100.
TEST_F(RunnerTest, TheQueuesRemainingTimeFallsToZeroWhileCutTasksRunInParallel) {
  QStringList files;
  for (int k = 0; k < 4; ++k) {
    files << path(QStringLiteral("clip%1.mp4").arg(k));
    // The -g 50 sets a key frame at least every 50 frames, about 1.7 s at 29.97 frames per second.
    ASSERT_TRUE(testmedia::makeClip(files.back(), 60, 320, 240, 29.97, true, {"-c:v", "libx264", "-g", "50", "-c:a", "aac"}));
  }
  add(files, profileByName("MP4 Video (*.mp4)"));
  ASSERT_EQ(m_items.count(), 4);
  BatchRunner runner(m_items, m_encoder, m_lookup);
  RunSettings settings;
  settings.batchCountPosition = 2;
  // 10 s in microseconds. The clips last 60 s, well above it, so all four tasks are due to be cut;
  // the check on cutTasks below proves that they were.
  settings.segmentThresholdMicros = 10 * 1000000LL;
  BuildContext c = context();
  c.Processors = 8;

  struct Sample {
    // Milliseconds since clock.start(), the same scale as endMs, so samples can be sorted into the
    // run's two halves.
    qint64 atMs;
    int64_t remainingMicros;
  };
  std::vector<Sample> samples;
  // One history per row, in row order. A value is added just when it differs from the last one, so
  // a bar that slipped back would leave a smaller number after a larger one.
  std::vector<std::vector<int>> percents(4);
  size_t cutTasks = 0;
  QElapsedTimer clock;
  QObject::connect(&runner, &BatchRunner::rowsChanged, [&] {
    for (int row = 0; row < 4; ++row) {
      const int percent = m_items.at(row)->ProgressPercent;
      if (percents[size_t(row)].empty() || percents[size_t(row)].back() != percent) percents[size_t(row)].push_back(percent);
    }
    // A negative value is no estimate yet and is left out, as is a repeat of the previous
    // estimate.
    const int64_t remaining = runner.remainingMicros();
    if (remaining >= 0 && (samples.empty() || samples.back().remainingMicros != remaining))
      samples.push_back({clock.elapsed(), remaining});
    // The resume journal in the output folder tells which tasks were cut. cutTasks keeps the
    // highest count seen at one moment, so 4 means the journal once listed all four with segments.
    // While there is no readable journal the count stays as it is.
    if (const auto journal = readResumeState(resumeStatePath(c.OutputFolder), nullptr)) {
      size_t cut = 0;
      for (const TaskState& task : journal->tasks) cut += !task.segments.empty();
      cutTasks = std::max(cutTasks, cut);
    }
  });
  // Started before run() because the handler above reads the clock as soon as rows change.
  clock.start();
  const RunRecord record = run(runner, c, settings);
  const qint64 endMs = clock.elapsed();
  ASSERT_TRUE(record.ended);
  ASSERT_EQ(record.outputs.size(), 4u);
  EXPECT_EQ(cutTasks, 4u);

  // Also guards samples.back() below. Samples are added after the handler has stored a percent for
  // all four rows, so from here on no history in percents is empty either.
  ASSERT_GE(samples.size(), 3u) << "the run took " << endMs << " ms";
  // Falling on the whole (the first estimates come before every task has
  // told its pace): the second half's below the first half's highest.
  int64_t firstHalfHighest = 0;
  // With a run of 20000 ms, the samples up to 10000 ms give the highest estimate, and each later
  // one must lie strictly below it. Were there no sample in the first half, the bound would stay 0
  // and the later ones would fail.
  for (const Sample& sample : samples) {
    if (sample.atMs <= endMs / 2) firstHalfHighest = std::max(firstHalfHighest, sample.remainingMicros);
  }
  for (const Sample& sample : samples) {
    if (sample.atMs > endMs / 2) {
      EXPECT_LT(sample.remainingMicros, firstHalfHighest) << sample.atMs << " of " << endMs << " ms";
    }
  }
  EXPECT_LE(samples.back().remainingMicros, 3 * 1000000LL);
  for (const std::vector<int>& bar : percents) {
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_EQ(bar.back(), 100);
  }
}

TEST_F(RunnerTest, NothingCheckedStartsNothing) {
  ASSERT_TRUE(testmedia::makeClip(path("one.avi"), 1, 160, 120));
  add({path("one.avi")}, profileByName("MP4 Video (*.mp4)"));
  // The row stays in the list but is unchecked, so the runner has no item to make a task of.
  m_items.at(0)->Checked = false;
  BatchRunner runner(m_items, m_encoder, m_lookup);
  EXPECT_EQ(runner.start(context(), RunSettings()), 0);
  EXPECT_FALSE(runner.isRunning());
}

TEST_F(RunnerTest, CancelResetsUnfinishedRowsAndLeavesNoWorker) {
  // Thirty seconds of 640x480 keep the workers busy, so the cancel after the first progress report
  // meets tasks still under way.
  ASSERT_TRUE(testmedia::makeClip(path("long.avi"), 30, 640, 480, 25, true, {"-c:v", "mpeg4", "-q:v", "10"}));
  ASSERT_TRUE(testmedia::makeClip(path("second.avi"), 30, 640, 480, 25, true, {"-c:v", "mpeg4", "-q:v", "10"}));
  add({path("long.avi"), path("second.avi")}, profileByName("MP4 Video (*.mp4)"));
  BatchRunner runner(m_items, m_encoder, m_lookup);
  RunSettings settings;
  settings.batchCountPosition = 2;
  QList<int64_t> workers;
  const RunRecord record = run(runner, context(), settings, [&] {
    // The process ids are read before the cancel, as the encoder lists none afterwards.
    workers = m_encoder.WorkerProcessIds();
    runner.cancel();
  });
  ASSERT_TRUE(record.ended);
  EXPECT_TRUE(record.cancelled);
  EXPECT_TRUE(record.outputs.isEmpty());
  // A cancelled task is not a failed one: no taskFailed may be signalled for it.
  EXPECT_TRUE(record.failures.isEmpty());
  // Without this check an empty list would let the loop below pass without having looked at a
  // single process.
  ASSERT_FALSE(workers.isEmpty());
  for (int64_t pid : workers) EXPECT_TRUE(testmedia::processGone(pid)) << pid;
  EXPECT_TRUE(m_encoder.WorkerProcessIds().isEmpty());
  EXPECT_FALSE(m_encoder.IsWorking());
  for (const auto& item : m_items) {
    EXPECT_EQ(item->ProgressPercent, 0);
    EXPECT_TRUE(item->ProgressText.isEmpty());
  }
  // QDir::Hidden brings in names with a leading dot, so a leftover working file under such a name
  // fails the test as well.
  EXPECT_TRUE(QDir(m_dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A stalled worker's row says "not responding" over the timer's own texts and
// counts time again once the worker goes on; the row then finishes.
TEST_F(RunnerTest, AStalledTasksRowSaysNotRespondingUntilItMovesOn) {
  ASSERT_TRUE(testmedia::makeClip(path("clip.mp4"), 20, 640, 480));
  add({path("clip.mp4")}, profileByName("MP4 Video (*.mp4)"));
  // A local encoder takes the place of the fixture's. Its limit of 1500 ms lets the stall be
  // reported well inside the 10 s waited for below.
  TFFEncoder encoder(nullptr, std::chrono::milliseconds(1500));
  BatchRunner runner(m_items, encoder, m_lookup);
  std::vector<bool> told;
  QObject::connect(&runner, &BatchRunner::taskNotResponding, [&](int row, bool notResponding) {
    EXPECT_EQ(row, 0);
    told.push_back(notResponding);
  });
  QList<int64_t> workers;
  bool stoodStill = false;
  bool movedOn = false;
  const RunRecord record = run(runner, context(), RunSettings(), [&] {
    workers = encoder.WorkerProcessIds();
    // On failure this leaves the callback alone; stoodStill and movedOn then stay false and fail
    // the test after the run. The SIGSTOP that follows freezes the worker without ending it, until
    // SIGCONT.
    ASSERT_EQ(workers.size(), 1);
    ::kill(pid_t(workers[0]), SIGSTOP);
    // Two timer ticks after the report: the row still says so.
    auto waitFor = [](const std::function<bool()>& done, int ms) {
      // Processes events while it waits, up to 20 ms at a go, so the runner's timers and signals
      // still work inside the callback. A plain sleep would hold back the very report being waited
      // for.
      QElapsedTimer timer;
      timer.start();
      while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return done();
    };
    // First waits up to 10 s for the report. The second condition is false by design, which makes
    // it a pause of 2100 ms with events running. Only then is the row's text compared, so a timer
    // that overwrote it would be caught.
    stoodStill = waitFor([&] { return !told.empty() && told.back(); }, 10000) && !waitFor([] { return false; }, 2100) &&
                 m_items.at(0)->ProgressText == "not responding";
    ::kill(pid_t(workers[0]), SIGCONT);
    movedOn = waitFor([&] { return m_items.at(0)->ProgressText.startsWith("Elapsed time: "); }, 10000);
  });
  ASSERT_TRUE(record.ended);
  EXPECT_TRUE(stoodStill) << m_items.at(0)->ProgressText.toStdString();
  EXPECT_TRUE(movedOn);
  // Each report says the opposite of the one before: one for every stall.
  ASSERT_GE(told.size(), 2u);
  EXPECT_TRUE(told.front());
  EXPECT_FALSE(told.back());
  // A slow machine may stall the worker more than once. True, false, true, false passes; two equal
  // reports in a row do not.
  for (size_t i = 1; i < told.size(); ++i) EXPECT_NE(told[i], told[i - 1]);
  EXPECT_EQ(record.outputs.size(), 1u);
  EXPECT_EQ(m_items.at(0)->ProgressPercent, 100);
}

TEST_F(RunnerTest, MergeJoinsThreeClipsIntoOneFileOfTheSummedLength) {
  ASSERT_TRUE(testmedia::makeClip(path("a.avi"), 1, 160, 120, 25, true, {"-c:v", "mpeg4"}));
  ASSERT_TRUE(testmedia::makeClip(path("b.avi"), 2, 320, 240, 25, true, {"-c:v", "mpeg4"}));
  // The last clip has no sound track and the middle one has another size, so the join has to cope
  // with inputs that differ.
  ASSERT_TRUE(testmedia::makeClip(path("c.avi"), 1, 160, 120, 25, false, {"-c:v", "mpeg4"}));
  add({path("a.avi"), path("b.avi"), path("c.avi")}, profileByName("AVI MPEG-4 Video (*.avi)"));
  ASSERT_EQ(m_items.count(), 3);
  BatchRunner runner(m_items, m_encoder, m_lookup);
  const RunRecord record = run(runner, context(true), RunSettings());
  ASSERT_TRUE(record.ended);
  ASSERT_EQ(record.outputs.size(), 1) << record.messages.join("; ").toStdString();
  // The three rows become a single task, and it is the first row that stands for it.
  EXPECT_EQ(runner.state().taskToItem, std::vector<int>{0});
  // The name comes from the last clip, not from the first.
  EXPECT_TRUE(record.outputs[0].contains("c_avi_Output_3")) << record.outputs[0].toStdString();
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(record.outputs[0]));
  // 1 s, 2 s and 1 s add up to 4 s, with 0.2 s of tolerance.
  EXPECT_NEAR(decoder.facts().durationMicros, 4000000, 200000);
}

// The picture of a file at a time, read back through the prober.
Frame24 pictureAt(const QString& file, int64_t atMicros) {
  TFFDecoder decoder;
  // Failure gives an empty 0x0 picture, so callers check the width before they compare.
  if (!decoder.open(file) || !decoder.seek(atMicros) || !decoder.decodeNextPicture()) return Frame24(0, 0);
  Frame24 picture(decoder.pictureWidth(), decoder.pictureHeight());
  if (!decoder.copyPicture(picture.view())) return Frame24(0, 0);
  return picture;
}

// Mean absolute difference of two pictures of one size, per colour sample.
double meanDifference(const Frame24& a, const Frame24& b) {
  // The size of the first picture sets the loops, so the second must be at least as large. If each
  // sample differs by 4 levels, the result is 4.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* rowA = a.row(y);
    const uint8_t* rowB = b.row(y);
    for (int x = 0; x < a.width() * 3; ++x) sum += std::abs(int(rowA[x]) - int(rowB[x]));
  }
  return sum / (double(a.width()) * a.height() * 3);
}

TEST_F(RunnerTest, MergeFitsEveryShapeIntoTheFirstInputsFrameWithBars) {
  // Still colour bars show any stretch; the rotated clip is stored lying on
  // its side and plays upright.
  const struct {
    const char* name;
    int width, height;
  } clips[] = {{"wide.mp4", 640, 360}, {"four_three.mp4", 320, 240}, {"portrait.mp4", 240, 320},
               {"lying.mp4", 320, 176}};
  QStringList files;
  for (const auto& c : clips) {
    const QString source = QStringLiteral("smptebars=size=%1x%2:rate=25:duration=1").arg(c.width).arg(c.height);
    // Quantizer 0 makes x264 lossless, so the loss measured later comes from the merge and not
    // from the sources.
    ASSERT_TRUE(testmedia::runFfmpeg({"-f", "lavfi", "-i", source, "-f", "lavfi", "-i",
                                      "sine=frequency=440:sample_rate=44100:duration=1", "-c:v", "libx264",
                                      "-qp", "0", "-pix_fmt", "yuv420p", "-t", "1", path(c.name)}));
    files << path(c.name);
  }
  // Copies the coded 320x176 picture unchanged and adds just the rotation, so it plays as 176x320.
  // A merge that ignored the tag would show it lying down.
  ASSERT_TRUE(testmedia::runFfmpeg({"-i", path("lying.mp4"), "-c", "copy", "-metadata:s:v:0", "rotate=90",
                                    path("upright.mp4")}));
  // The rotated copy replaces the clip it was made from, which leaves four inputs.
  files.last() = path("upright.mp4");
  add(files, profileByName("MP4 Video (*.mp4)"));
  ASSERT_EQ(m_items.count(), 4);
  // A generous rate keeps coding loss well below the limit that separates it from a wrong shape.
  for (const auto& item : m_items) item->VideoBitrate = 4000000;

  BatchRunner runner(m_items, m_encoder, m_lookup);
  const RunRecord record = run(runner, context(true), RunSettings());
  ASSERT_EQ(record.outputs.size(), 1) << (record.messages + record.failures).join("; ").toStdString();
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(record.outputs[0]));
  EXPECT_EQ(decoder.facts().width, 640);
  EXPECT_EQ(decoder.facts().height, 360);
  EXPECT_NEAR(decoder.facts().durationMicros, 4000000, 200000);

  for (int part = 0; part < files.size(); ++part) {
    SCOPED_TRACE(files[part].toStdString());
    const QString reference = path(QStringLiteral("reference%1.mp4").arg(part));
    // ffmpeg builds what the part should look like. The 320x240 clip scales to 480x360 and gets
    // bars of (640 - 480) / 2 = 80 columns on either side; the 240x320 one becomes 270x360 with
    // bars of 185.
    ASSERT_TRUE(testmedia::runFfmpeg({"-i", files[part], "-vf",
                                      "scale=640:360:force_original_aspect_ratio=decrease,"
                                      "pad=640:360:(ow-iw)/2:(oh-ih)/2",
                                      "-c:v", "libx264", "-qp", "0", "-an", reference}));
    const Frame24 expected = pictureAt(reference, 500000);
    // Each part lasts 1 s, so this is its middle: part 2 is read at 2.5 s, away from the joins.
    const Frame24 merged = pictureAt(record.outputs[0], part * 1000000 + 500000);
    // Both sizes must hold before the comparison, which would otherwise read past an empty
    // picture.
    ASSERT_EQ(expected.width(), 640);
    ASSERT_EQ(merged.width(), 640);
    ASSERT_EQ(merged.height(), 360);
    // Lossy coding leaves a few levels; a stretch or a missing bar moves whole
    // columns of colour.
    EXPECT_LT(meanDifference(merged, expected), 6.0);
  }
}

TEST_F(RunnerTest, AutoNormFollowsTheSourceRateForEveryDiscFormat) {
  const struct {
    const char* name;
    double fps;
    QStringList extra;
    bool pal;
  } sources[] = {{"pal.mp4", 25, {}, true},
                 {"ntsc.mkv", 30000.0 / 1001, {"-r", "30000/1001"}, false},
                 {"fifty.ts", 50, {}, true}};
  const struct {
    const char* profile;
    FrameSize pal, ntsc;
  } formats[] = {{"DVD Video PAL (*.mpg)", {720, 576}, {720, 480}},
                 {"VOB Video (*.vob)", {720, 576}, {720, 480}},
                 {"VCD Video (*.mpg)", {352, 288}, {352, 240}},
                 {"SVCD Video (*.mpg)", {480, 576}, {480, 480}}};
  for (const auto& source : sources) {
    ASSERT_TRUE(testmedia::makeClip(path(source.name), 1, 320, 240, source.fps, true, source.extra));
  }
  for (const auto& format : formats) {
    for (const auto& source : sources) {
      SCOPED_TRACE(std::string(format.profile) + " from " + source.name);
      // Leaves a single item, and so a single output, for each of the twelve pairs of format and
      // source.
      m_items.clear();
      add({path(source.name)}, profileByName(format.profile));
      BatchRunner runner(m_items, m_encoder, m_lookup);
      BuildContext c = context();
      // Norm 0 is the automatic choice under test: the source's rate has to decide between the two
      // frame sizes and rates.
      c.Norm = 0;
      c.NormText = normTextAt(0);
      const RunRecord record = run(runner, c, RunSettings());
      ASSERT_EQ(record.outputs.size(), 1) << (record.messages + record.failures).join("; ").toStdString();
      TFFDecoder decoder;
      ASSERT_TRUE(decoder.open(record.outputs[0])) << decoder.lastError().toStdString();
      const FrameSize expected = source.pal ? format.pal : format.ntsc;
      EXPECT_EQ(decoder.facts().width, expected.width);
      EXPECT_EQ(decoder.facts().height, expected.height);
      EXPECT_NEAR(decoder.facts().frameRate, source.pal ? 25.0 : 30000.0 / 1001, 0.01);
      EXPECT_NEAR(double(decoder.facts().durationMicros), 1000000.0, 150000.0);
      // Clears the output folder for the next pair, which converts the same sources again.
      QFile::remove(record.outputs[0]);
    }
  }
}

TEST_F(RunnerTest, EffectsReachTheConvertedFrames) {
  ASSERT_TRUE(testmedia::makeClip(path("plain.avi"), 1, 160, 120, 25, false, {"-c:v", "mpeg4", "-q:v", "2"}));
  // Both items start from identical bytes, so a difference between the outputs can come from the
  // brightness alone.
  QFile::copy(path("plain.avi"), path("bright.avi"));
  add({path("plain.avi"), path("bright.avi")}, profileByName("MP4 Video (*.mp4)"));
  m_items.at(1)->Effects.Brightness = 60;
  BatchRunner runner(m_items, m_encoder, m_lookup);
  const RunRecord record = run(runner, context(), RunSettings());
  ASSERT_EQ(record.outputs.size(), 2) << record.messages.join("; ").toStdString();
  QString plainOut, brightOut;
  // Outputs are recorded in the order the tasks finish, which need not be the row order, so they
  // are told apart by name.
  for (const QString& o : record.outputs) (o.contains("bright") ? brightOut : plainOut) = o;
  const double plainLuma = meanLuma(plainOut, 400000);
  const double brightLuma = meanLuma(brightOut, 400000);
  // Also catches the -1 that meanLuma gives for an unreadable file.
  ASSERT_GT(plainLuma, 0);
  // Saturated test colours clip at 255, so the mean rises by less than 60.
  EXPECT_GT(brightLuma, plainLuma + 20) << plainLuma << " " << brightLuma;
}

// Each video encoder the catalogue offers, with the first profile offering it
// and the name the profile's list gives it.
struct CatalogueEncoder {
  QString engine;
  int profile = -1;
  QString listName;
};
// Walks the profiles in catalogue order and keeps the first that offers an engine. Two list names
// that lead to the same engine give one entry. The name is lowered for the lookup but stored as
// written, as the item is later given the list's own spelling.
std::vector<CatalogueEncoder> catalogueVideoEncoders() {
  std::vector<CatalogueEncoder> encoders;
  const auto& profiles = shippedCatalogue();
  for (size_t i = 0; i < profiles.size(); ++i) {
    for (const QString& name : splitProfileList(profiles[i].VideoEncoderList)) {
      const QString engine = videoEngineOf(name.toLower());
      const bool known = std::any_of(encoders.begin(), encoders.end(),
                                     [&](const CatalogueEncoder& e) { return e.engine == engine; });
      if (!known) encoders.push_back({engine, int(i), name});
    }
  }
  return encoders;
}

TEST_F(RunnerTest, EveryVideoEncoderObeysTheThreeVbrLevels) {
  ASSERT_TRUE(testmedia::makeClip(path("source.avi"), 2, 320, 240, 25, true, {"-c:v", "mpeg4", "-q:v", "2"}));
  const std::vector<CatalogueEncoder> encoders = catalogueVideoEncoders();
  // Guards against a catalogue that yields few or no encoders, with which the loop would prove
  // nothing.
  ASSERT_GE(encoders.size(), 10u);
  for (const CatalogueEncoder& encoder : encoders) {
    SCOPED_TRACE((encoder.engine + " in " + shippedCatalogue()[size_t(encoder.profile)].Name).toStdString());
    // DV is a fixed-rate format: it has no quality to choose.
    if (encoder.engine == "dvvideo") continue;
    qint64 sizes[3] = {};
    for (int level = 0; level < 3; ++level) {
      m_items.clear();
      add({path("source.avi")}, encoder.profile);
      TDVDItem& item = *m_items.at(0);
      item.VideoEncoder = encoder.listName;
      // Oversized and negative widths are replaced by the source's own 320x240: 720 becomes 320,
      // while 352 stays. All three levels get the same size, so their file sizes compare fairly.
      if (item.OutputWidth > 640 || item.OutputWidth < 0) item.OutputWidth = 320, item.OutputHeight = 240;
      BatchRunner runner(m_items, m_encoder, m_lookup);
      BuildContext c = context();
      c.VbrChecked = true;
      c.VbrValue = level;
      const RunRecord record = run(runner, c, RunSettings());
      ASSERT_EQ(record.outputs.size(), 1) << level << ": " << (record.messages + record.failures).join("; ").toStdString();
      TFFDecoder decoder;
      ASSERT_TRUE(decoder.open(record.outputs[0])) << decoder.lastError().toStdString();
      EXPECT_NEAR(double(decoder.facts().durationMicros), 2000000.0, 200000.0);
      // A decoder reports the codec and not the encoder, so the encoder's name is turned into its
      // codec's name first: libx264 becomes h264.
      const AVCodec* engine = avcodec_find_encoder_by_name(encoder.engine.toUtf8().constData());
      ASSERT_NE(engine, nullptr);
      EXPECT_EQ(decoder.facts().videoCodec, QString::fromUtf8(avcodec_get_name(engine->id)));
      sizes[level] = QFileInfo(record.outputs[0]).size();
      QFile::remove(record.outputs[0]);
    }
    // Level 0 is the best quality and level 2 the lowest. Both steps must shrink the file, so an
    // encoder that ignores the setting and writes equal sizes fails.
    EXPECT_GT(sizes[0], sizes[1]) << sizes[0] << " " << sizes[1] << " " << sizes[2];
    EXPECT_GT(sizes[1], sizes[2]) << sizes[0] << " " << sizes[1] << " " << sizes[2];
  }
}

// Every shipped profile converts a short clip into a file whose streams read
// back as the profile promises.
class ProfileConversion : public RunnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProfileConversion, ConvertsAShortClip) {
  const int index = GetParam();
  const TFormat& profile = shippedCatalogue()[size_t(index)];
  ASSERT_TRUE(testmedia::makeClip(path("source.avi"), 2, 320, 240, 25, true, {"-c:v", "mpeg4"}));
  add({path("source.avi")}, index);
  BatchRunner runner(m_items, m_encoder, m_lookup);
  BuildContext c = context();
  // The norm is the profile's own here, not the automatic one.
  c.Norm = profile.Norm;
  c.NormText = normTextAt(profile.Norm);
  const RunRecord record = run(runner, c, RunSettings());
  ASSERT_EQ(record.outputs.size(), 1) << profile.Name.toStdString() << ": "
                                      << (record.messages + record.failures).join("; ").toStdString();
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(record.outputs[0])) << decoder.lastError().toStdString();
  const MediaFacts& facts = decoder.facts();
  // A profile with width and height both 0 has no picture, and its output must not contain a video
  // stream.
  const bool audioOnly = profile.Width == 0 && profile.Height == 0;
  if (audioOnly) {
    EXPECT_EQ(facts.videoStreamIndex, -1) << profile.Name.toStdString();
  } else {
    ASSERT_GE(facts.videoStreamIndex, 0) << profile.Name.toStdString();
    // Sizes are compared only where the profile fixes both. The expected value is the item's size,
    // since that is what the runner was given to convert to.
    if (profile.Width > 0 && profile.Height > 0) {
      const TDVDItem& item = *m_items.at(0);
      EXPECT_EQ(facts.width, item.OutputWidth) << profile.Name.toStdString();
      EXPECT_EQ(facts.height, item.OutputHeight) << profile.Name.toStdString();
    }
  }
  EXPECT_GE(facts.audioStreamIndex, 0) << profile.Name.toStdString();
  EXPECT_NEAR(double(facts.durationMicros), 2000000.0, 200000.0) << profile.Name.toStdString();
  // The streams are coded as the profile's encoders, after the container's
  // rules, make them: a fallback to another encoder or to a copy fails.
  const containerencoders::Engines engines = containerencoders::enginesOf(profile);
  const auto codecNameOf = [](const QString& engine) {
    const AVCodec* codec = avcodec_find_encoder_by_name(engine.toUtf8().constData());
    // For an unknown encoder the text can't equal a codec name, so the check fails and its message
    // says which encoder was lacking.
    return codec ? QString::fromUtf8(avcodec_get_name(codec->id)) : "no encoder " + engine;
  };
  if (!audioOnly) {
    EXPECT_EQ(facts.videoCodec, codecNameOf(engines.video)) << profile.Name.toStdString();
  }
  EXPECT_EQ(facts.audioCodec, codecNameOf(engines.audio)) << profile.Name.toStdString();
}

// gtest asks for these values while it registers the tests, before a SetUp has run, so reading the
// catalogue must not depend on the fixture.
std::vector<int> allProfiles() {
  std::vector<int> indexes(shippedCatalogue().size());
  for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = int(i);
  return indexes;
}

// The number at the end of a test's name is the profile's index in the catalogue, because the
// values run from 0 without gaps.
INSTANTIATE_TEST_SUITE_P(Shipped, ProfileConversion, ::testing::ValuesIn(allProfiles()));

}  // namespace
