/*
 * Encodes short generated clips with real worker processes and judges the results by opening the
 * written files again, by listing the folder and by the events that arrived. StartTask returns
 * while the tasks still run, so each test pumps the Qt event loop itself until the run has ended
 * and only then reads the final log. Frame hooks are called on another thread than the tests,
 * which is why the counters they fill are atomic. The order that matters is AddTask, then AddInput
 * for further parts, then SetOutput, then StartTask, since the encoder refuses changes to its
 * tasks while it works.
 */
#include "support/TypedJob.h"
#include "common/FileIdentity.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/PartFile.h"
#include "media/transcode/TFFEncoder.h"

#include "support/CoreApp.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>

using namespace ferrowind;

namespace {

using testmedia::processGone;

// Collects the events of one run.
struct RunLog {
  // Kept in order of arrival, which the stop test compares with the task order.
  std::vector<TerminateInfo> ends;
  std::vector<std::pair<ProgressInfo, qint64>> progress;  // with the time of arrival in ms
  // A count and not a flag: the OnTerminate handler expects it to be still 0, so a task end that
  // comes after the end of its run is noticed.
  int runEnds = 0;
  bool allEnded() const { return runEnds > 0; }
  // Gives null for a task that has not ended, so callers assert on it before reading through it.
  // The pointer goes into the vector and is void once another end is added or the log is replaced.
  const TerminateInfo* endOf(int task) const {
    for (const TerminateInfo& end : ends) {
      if (end.TaskIndex == task) return &end;
    }
    return nullptr;
  }
};

// Gives each test a fresh folder, encoder and log. The folder is declared before the encoder, so
// the encoder is destroyed first and its folder is deleted after it.
class EncoderTest : public ::testing::Test {
 protected:
  // The application object has to exist before signals are awaited, because waitUntil relies on
  // its event loop.
  void SetUp() override {
    testapp::coreApplication();
    ASSERT_TRUE(m_dir.isValid());
    m_clock.start();
    // These connections name no receiver object, so Qt calls the lambdas directly in the thread
    // that emits. The thread check therefore proves that the encoder itself emits on the main
    // thread.
    QObject::connect(&m_encoder, &TFFEncoder::OnTerminate, [this](const TerminateInfo& info) {
      EXPECT_EQ(QThread::currentThread(), testapp::coreApplication().thread());
      EXPECT_EQ(m_log.runEnds, 0) << "a task ended after its run";
      m_log.ends.push_back(info);
    });
    QObject::connect(&m_encoder, &TFFEncoder::runEnded, [this] { ++m_log.runEnds; });
    // The clock has run since SetUp, so only the differences between arrival times mean something.
    QObject::connect(&m_encoder, &TFFEncoder::OnProgress, [this](const ProgressInfo& info) {
      m_log.progress.push_back({info, m_clock.elapsed()});
    });
  }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Makes the clip at 25 frames a second, so 2 s are 50 frames, a number the hook tests count on.
  // A name that already exists is returned as it is, whatever the other arguments say, so clips
  // that differ need different names.
  QString clip(const QString& name, double seconds = 2, int width = 160, int height = 120, bool audio = true) {
    const QString file = path(name);
    if (!QFileInfo::exists(file)) {
      EXPECT_TRUE(testmedia::makeClip(file, seconds, width, height, 25, audio)) << name.toStdString();
    }
    return file;
  }

  // Returns the task's index, or the negative result when the input is refused. A refused output
  // is recorded as a test failure, yet the index still comes back, so tests with outputs meant to
  // be refused call SetOutput themselves.
  int addTask(const QString& input, const QString& output, const QString& outputOptions = " -c:v libx264 -preset ultrafast",
              const QString& inputOptions = {}, bool inputHook = false, bool outputHook = false) {
    const int task = m_encoder.AddTask(testjob::inputOf(input, inputOptions));
    EXPECT_GE(task, 0) << m_encoder.LastError().toStdString();
    if (task < 0) return task;
    EXPECT_GE(m_encoder.SetOutput(task, testjob::outputOf(output, outputOptions, inputHook, outputHook, false)), 0)
        << m_encoder.LastError().toStdString();
    return task;
  }

  // Handles events until the condition holds, and returns false on timeout. The condition is
  // looked at first, so one that is already true returns without delivering a single event. The 20
  // ms bound how long one round of events may take before the condition is checked again.
  bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > timeoutMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  // The end counter is not reset here. A second run in the same test must first replace m_log, or
  // the wait would be over at once.
  bool runAll(int atOnce) {
    m_encoder.StartTask(atOnce);
    return waitUntil([this] { return m_log.allEnded(); });
  }

  // Part files begin with a dot, so without the Hidden filter a leftover one would go unnoticed.
  QStringList filesInFolder() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

  // What a caller that probed the file would hand over with it.
  static KnownInput knownInputOf(const QString& file) {
    // The identity is read before the facts: should the file change in between, the identity no
    // longer fits the file, and the facts are not taken for current ones.
    const std::optional<FileIdentity> identity = fileIdentityOf(file);
    EXPECT_TRUE(identity.has_value()) << file.toStdString();
    return KnownInput{identity.value_or(FileIdentity{}), sourceFactsOf(factsOf(file))};
  }

  // Reads a file in the test's own process, apart from the encoder's workers. A file that does not
  // open is recorded as a failure and facts are still returned, so the checks that follow in the
  // caller run as well.
  static MediaFacts factsOf(const QString& file) {
    TFFDecoder decoder;
    EXPECT_TRUE(decoder.open(file)) << file.toStdString() << " " << decoder.lastError().toStdString();
    return decoder.facts();
  }

  QTemporaryDir m_dir;
  TFFEncoder m_encoder;
  RunLog m_log;
  QElapsedTimer m_clock;
};

}  // namespace

// Covers both places where a task can go wrong: an unreadable input is turned away by AddTask,
// while a bad filter is only found once the task runs.
TEST_F(EncoderTest, BatchWithABrokenInputRunsTheGoodOnes) {
  const QString good = clip("good.mp4");
  ASSERT_TRUE(testmedia::writeFile(path("broken.mp4"), QByteArray("this is no video at all", 23)));
  // A refused input takes no task index, so the three tasks added below are numbered 0 to 2.
  EXPECT_LT(m_encoder.AddTask(testjob::inputOf(path("broken.mp4"), {})), 0);
  EXPECT_TRUE(m_encoder.LastError().contains("broken.mp4")) << m_encoder.LastError().toStdString();
  EXPECT_LT(m_encoder.AddTask(testjob::inputOf(path("missing.mp4"), {})), 0);

  // The second task opens but its worker refuses it: the others still finish.
  addTask(good, path("out0.mp4"));
  // addTask expects SetOutput to accept this. Unlike an unknown encoder name, an unknown filter is
  // not found when the output is set.
  addTask(good, path("out1.mp4"), " -vf nosuchfilter");
  addTask(good, path("out2.mkv"), " -c:v mpeg4 -c:a ac3");
  ASSERT_EQ(m_encoder.TaskCount(), 3);
  // Three tasks with two at once: the last has to wait until one of the first two has ended, so
  // this also shows that a failure does not hold up the queue.
  ASSERT_TRUE(runAll(2));
  EXPECT_FALSE(m_encoder.IsWorking());
  ASSERT_EQ(m_log.ends.size(), 3u);
  ASSERT_TRUE(m_log.endOf(0) && m_log.endOf(1) && m_log.endOf(2));
  EXPECT_TRUE(m_log.endOf(0)->Finished);
  EXPECT_TRUE(m_log.endOf(2)->Finished);
  EXPECT_TRUE(m_log.endOf(1)->Failed);
  EXPECT_TRUE(m_log.endOf(1)->ErrorText.contains("nosuchfilter")) << m_log.endOf(1)->ErrorText.toStdString();
  // A failed task leaves nothing under its final name.
  EXPECT_FALSE(QFileInfo::exists(path("out1.mp4")));
  for (const QString& name : {QString("out0.mp4"), QString("out2.mkv")}) {
    const MediaFacts facts = factsOf(path(name));
    EXPECT_EQ(facts.width, 160);
    // The tolerance of 80000 microseconds is two frames at 25 a second.
    EXPECT_NEAR(facts.durationMicros, 2000000, 80000) << name.toStdString();
    EXPECT_EQ(facts.audioStreamIndex >= 0, true);
  }
  EXPECT_EQ(factsOf(path("out2.mkv")).videoCodec, "mpeg4");
  // Only the inputs and the finished outputs remain: no temporary names.
  EXPECT_EQ(filesInFolder().size(), 4) << filesInFolder().join(", ").toStdString();
}

// First tries outputs that must be refused when they are set, then each changing call while a run
// is going on.
TEST_F(EncoderTest, RefusesOutputsAndChangesWhileWorking) {
  const QString good = clip("good.mp4");
  const int task = m_encoder.AddTask(testjob::inputOf(good, {}));
  ASSERT_EQ(task, 0);
  struct Case {
    TOutputOptions output;
    QString error;
  };
  // Each error has to name its cause. The last length is 0.1 microseconds, less than one step of
  // the whole microseconds in which times are kept, so it counts as zero just like "-t 0".
  const Case cases[] = {{testjob::outputOf("", " -c:v libx264"), "empty"},
                        {testjob::outputOf(path("a.mp4"), " -c:v nosuchencoder"), "nosuchencoder"},
                        {testjob::outputOf(path("a.mp4"), " -acodec nosuchaudio"), "nosuchaudio"},
                        {testjob::outputOf(path("a.mp4"), " -f nosuchformat"), "nosuchformat"},
                        {testjob::outputOf(path("no/such/folder/a.mp4"), ""), "does not exist"},
                        {testjob::outputOf(path("a.mp4"), " -c:v libx264 -t 0"), "length is zero"},
                        {testjob::outputOf(path("a.mp4"), " -t 0.0000001 -c:v libx264"), "length is zero"}};
  for (const Case& c : cases) {
    EXPECT_LT(m_encoder.SetOutput(task, c.output), 0);
    EXPECT_TRUE(m_encoder.LastError().contains(c.error)) << m_encoder.LastError().toStdString();
  }
  // Only task 0 exists, so index 7 has to be refused and not reach past the list.
  EXPECT_LT(m_encoder.SetOutput(7, testjob::outputOf(path("a.mp4"), "")), 0);
  // The same task takes a good output after all the refusals, so a refused one does not spoil it.
  ASSERT_GE(m_encoder.SetOutput(task, testjob::outputOf(path("a.mp4"), " -c:v copy -c:a copy -t 2")), 0);
  EXPECT_EQ(m_encoder.TaskOutput(task), testjob::outputOf(path("a.mp4"), " -c:v copy -c:a copy -t 2"));
  // A joined output's own length is dropped in favour of its inputs' lengths.
  EXPECT_GE(m_encoder.SetOutput(task, testjob::outputOf(path("j.mp4"), " -c:v copy -t 0", false, false, true)), 0);
  // Set once more to undo the joined output from the line before; task 0 is a plain copy to a.mp4
  // when the run starts.
  ASSERT_GE(m_encoder.SetOutput(task, testjob::outputOf(path("a.mp4"), " -c:v copy -c:a copy -t 2")), 0);

  // A slow second task keeps the encoder working while the refusals are tried.
  addTask(good, path("b.mp4"), " -c:v libx264", " -re");
  m_encoder.StartTask(2);
  ASSERT_TRUE(m_encoder.IsWorking());
  EXPECT_FALSE(m_encoder.ClearTasks());
  EXPECT_EQ(m_encoder.LastError(), "Cannot clear tasks while working.");
  EXPECT_LT(m_encoder.AddTask(testjob::inputOf(good, {})), 0);
  EXPECT_EQ(m_encoder.LastError(), "Cannot add task while working.");
  EXPECT_LT(m_encoder.AddInput(0, testjob::inputOf(good, {})), 0);
  EXPECT_EQ(m_encoder.LastError(), "Cannot add input while working.");
  EXPECT_LT(m_encoder.SetOutput(0, testjob::outputOf(path("c.mp4"), {})), 0);
  EXPECT_EQ(m_encoder.LastError(), "Cannot set output while working.");
  EXPECT_FALSE(m_encoder.RemoveTask(0));
  EXPECT_EQ(m_encoder.LastError(), "Cannot remove task while working.");
  // A second start returns nothing, so only LastError tells of the refusal. The run under way must
  // not suffer from it, which the two finished tasks below show.
  m_encoder.StartTask(1);
  EXPECT_EQ(m_encoder.LastError(), "Cannot start task while working.");
  ASSERT_TRUE(waitUntil([this] { return m_log.allEnded(); }));
  EXPECT_TRUE(m_log.endOf(0)->Finished);
  EXPECT_TRUE(m_log.endOf(1)->Finished);
  // Once the run has ended the same calls are allowed again.
  EXPECT_TRUE(m_encoder.RemoveTask(0));
  EXPECT_EQ(m_encoder.TaskCount(), 1);
  EXPECT_TRUE(m_encoder.ClearTasks());
  EXPECT_EQ(m_encoder.TaskCount(), 0);
}

// Reading at real speed with "-re" makes the encode last long enough for several progress reports.
TEST_F(EncoderTest, ProgressIsSpacedAndCarriesTheExpectedTotal) {
  const QString good = clip("good.mp4", 3);
  // After skipping 0.2 s of the 3 s clip 2.8 s are left, more than the 2.5 s asked for. The
  // expected total is therefore the output's own length, 2500000 microseconds.
  addTask(good, path("a.mp4"), " -c:v libx264 -t 2.5", " -re -ss 0.2");
  ASSERT_TRUE(runAll(1));
  ASSERT_GE(m_log.progress.size(), 2u);
  for (size_t i = 0; i < m_log.progress.size(); ++i) {
    EXPECT_EQ(m_log.progress[i].first.TaskIndex, 0);
    EXPECT_EQ(m_log.progress[i].first.TotalMicros, 2500000);
    // Queued events may bunch up a little on arrival; the worker side spaces them.
    if (i > 0) {
      EXPECT_GE(m_log.progress[i].second - m_log.progress[i - 1].second, 400);
    }
  }
  EXPECT_GT(m_log.progress.back().first.PositionMicros, 1000000);
  EXPECT_TRUE(m_log.endOf(0)->Finished);
}

// Three tasks with two at once leave one that has not started when everything is stopped, so
// running and waiting tasks are both covered.
TEST_F(EncoderTest, StopAllLeavesNoWorkerAndNoPartialFile) {
  const QString good = clip("good.mp4");
  for (int i = 0; i < 3; ++i) addTask(good, path(QString("out%1.mp4").arg(i)), " -c:v libx264", " -re");
  m_encoder.SetThreadPriority(ThreadPriority::Lower);
  m_encoder.StartTask(2);
  // Waits for reports so that the stop hits workers in the middle of encoding and not ones just
  // being started.
  ASSERT_TRUE(waitUntil([this] { return m_log.progress.size() >= 2; }));
  // Taken before the stop, because the ids are needed afterwards to see that the processes are
  // gone.
  const QList<int64_t> workers = m_encoder.WorkerProcessIds();
  ASSERT_EQ(workers.size(), 2);
  // The workers run at the niceness of the chosen priority.
  for (int64_t pid : workers) {
    // The niceness is field 19 of /proc/PID/stat, the 17th after the name.
    const QStringList fields = testmedia::processStatFields(pid);
    // The list begins after the process name with field 3, so field 19 is at index 19 - 3 = 16.
    // QStringList::value gives an empty string when the list is too short, which fails the check
    // and does not crash.
    const std::string field = fields.value(16).toStdString();
    EXPECT_EQ(field, "10");
  }
  // StopAll has to finish its work before it returns: the workers are gone and IsWorking is false
  // at once. Only the signals wait for the event loop.
  m_encoder.StopAll();
  EXPECT_FALSE(m_encoder.IsWorking());
  for (int64_t pid : workers) EXPECT_TRUE(processGone(pid)) << pid;
  EXPECT_TRUE(m_log.ends.empty());  // the end events come from the event loop
  ASSERT_TRUE(waitUntil([this] { return m_log.allEnded(); }, 5000));
  ASSERT_EQ(m_log.ends.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The task that was waiting gets an end event too, and the events come in task order. Neither
    // Finished nor Failed set is how a stopped task is told from the other two outcomes.
    EXPECT_EQ(m_log.ends[i].TaskIndex, i);
    EXPECT_FALSE(m_log.ends[i].Finished);
    EXPECT_FALSE(m_log.ends[i].Failed);
  }
  EXPECT_EQ(filesInFolder(), QStringList{"good.mp4"});
  // A stopped encoder runs again.
  m_log = RunLog{};
  // Clearing makes the numbering start again at 0, so the next task is found as endOf(0).
  ASSERT_TRUE(m_encoder.ClearTasks());
  addTask(good, path("again.mp4"));
  ASSERT_TRUE(runAll(1));
  EXPECT_TRUE(m_log.endOf(0)->Finished);
}

TEST_F(EncoderTest, AKilledWorkerFailsItsTaskAndTheBatchGoesOn) {
  const QString good = clip("good.mp4");
  // Reading at real speed stretches the encode to about 2 s, which leaves time to kill the worker
  // before it is done.
  addTask(good, path("killed.mp4"), " -c:v libx264", " -re");
  addTask(good, path("after.mp4"));
  // With one task at a time the only worker is surely that of task 0, and task 1 can start only
  // after the killed one has been dealt with.
  m_encoder.StartTask(1);
  ASSERT_TRUE(waitUntil([this] { return !m_log.progress.empty(); }));
  const QList<int64_t> workers = m_encoder.WorkerProcessIds();
  ASSERT_EQ(workers.size(), 1);
  ::kill(static_cast<pid_t>(workers[0]), SIGKILL);
  ASSERT_TRUE(waitUntil([this] { return m_log.allEnded(); }));
  ASSERT_TRUE(m_log.endOf(0) && m_log.endOf(1));
  EXPECT_TRUE(m_log.endOf(0)->Failed);
  EXPECT_TRUE(m_log.endOf(0)->ErrorText.contains("signal 9")) << m_log.endOf(0)->ErrorText.toStdString();
  EXPECT_TRUE(m_log.endOf(1)->Finished);
  EXPECT_FALSE(QFileInfo::exists(path("killed.mp4")));
  // The clip and after.mp4 remain, so the killed worker's part was removed even though the worker
  // could not do it itself.
  EXPECT_EQ(filesInFolder().size(), 2) << filesInFolder().join(", ").toStdString();
}

// A hooked task runs as two processes, one that decodes and one that encodes. Losing the first
// must count as a failure and must not pass for the normal end of the input.
TEST_F(EncoderTest, AKilledDecoderFailsAHookedTask) {
  const QString good = clip("good.mp4");
  // The hook does nothing; having one is enough to make the task run with two processes.
  m_encoder.OnVideoOutputHook = [](HookInfo&) {};
  addTask(good, path("hooked.mp4"), " -c:v libx264", " -re", false, true);
  m_encoder.StartTask(1);
  ASSERT_TRUE(waitUntil([this] { return !m_log.progress.empty(); }));
  const QList<int64_t> workers = m_encoder.WorkerProcessIds();
  ASSERT_EQ(workers.size(), 2);
  ::kill(static_cast<pid_t>(workers[1]), SIGKILL);  // the decoding worker
  ASSERT_TRUE(waitUntil([this] { return m_log.allEnded(); }));
  EXPECT_TRUE(m_log.endOf(0)->Failed);
  EXPECT_FALSE(QFileInfo::exists(path("hooked.mp4")));
  // The encoding worker was not killed by the test, so the encoder has to see to it that this one
  // ends as well.
  for (int64_t pid : workers) EXPECT_TRUE(processGone(pid));
}

// Names with spaces, quotes, shell signs, other scripts and a colon have to arrive as plain file
// names, and none may be read as an option, a protocol or a command.
TEST_F(EncoderTest, OddPathsReachTheWorkerUnchanged) {
  const QStringList names = {"with space.mp4", "quote\"d 'and' single.mp4", "-leading dash.mp4", "semi;colon.mp4",
                             "Ärger ünd ñ 日本.mp4", "$(touch pwned) `x`.mp4", "file:looks like protocol.mp4"};
  const QString source = clip("source.mp4", 1);
  for (const QString& name : names) {
    ASSERT_TRUE(QFile::copy(source, path("in " + name)));
    // These paths are absolute, so no argument begins with the dash of its name; the relative
    // names further down cover that case.
    addTask(path("in " + name), path("out " + name));
  }
  // Relative names beginning with a dash are no options either.
  const QString previous = QDir::currentPath();
  // The current folder belongs to the whole process. It is changed so that the relative names lead
  // into the test's folder, and set back only after the run, since the tests that follow share it.
  QDir::setCurrent(m_dir.path());
  ASSERT_TRUE(QFile::copy(source, "-i.mp4"));
  addTask("-i.mp4", "-y.mp4");
  ASSERT_TRUE(runAll(2));
  QDir::setCurrent(previous);
  // Runs up to and including names.size(): the seven names are tasks 0 to 6 and "-i.mp4" is task
  // 7.
  for (int i = 0; i <= names.size(); ++i) {
    ASSERT_TRUE(m_log.endOf(i));
    EXPECT_TRUE(m_log.endOf(i)->Finished) << i << " " << m_log.endOf(i)->ErrorText.toStdString();
  }
  for (const QString& name : names) EXPECT_NEAR(factsOf(path("out " + name)).durationMicros, 1000000, 80000);
  EXPECT_TRUE(QFileInfo::exists(path("-y.mp4")));
  // The run took place with this folder as the current one, so a shell that ran the touch from the
  // file name would have left its file here.
  EXPECT_FALSE(QFileInfo::exists(path("pwned")));
}

// Puts a file in the way at different moments and checks that its bytes survive each time. Task 0
// finds it at the start, tasks 1 and 2 only when their encode is done.
TEST_F(EncoderTest, AnExistingOutputIsNeverOverwrittenNorAFinishedEncodeThrownAway) {
  const QString good = clip("good.mp4");
  const QByteArray precious("precious bytes");
  // Present before the start, under a fixed name: the task fails at once.
  ASSERT_TRUE(testmedia::writeFile(path("there.mp4"), precious));
  addTask(good, path("there.mp4"));
  // Appearing while the tasks run: the hook writes them at the first frame.
  m_encoder.OnVideoOutputHook = [this, precious](HookInfo& info) {
    // Position 0 is the first frame, so each file is written once. Task 0 fails before any frame
    // is encoded, which leaves task 1 for late.mp4 and task 2 for fixed.mp4.
    if (info.PositionMicros != 0) return;
    testmedia::writeFile(path(info.TaskIndex == 1 ? "late.mp4" : "fixed.mp4"), precious);
  };
  // A task with the parts of its name takes the next free one at the rename.
  ASSERT_EQ(m_encoder.AddTask(testjob::inputOf(good, {})), 1);
  TOutputOptions named = testjob::outputOf(path("late.mp4"), " -c:v libx264", false, true, false);
  // The three parts put together give the file name. For a free name the counter goes between base
  // and suffix: "late" + "_(new_1)" + ".mp4".
  named.NameFolder = m_dir.path() + "/";
  named.NameBase = "late";
  named.NameSuffix = ".mp4";
  ASSERT_GE(m_encoder.SetOutput(1, named), 0) << m_encoder.LastError().toStdString();
  // One whose name is fixed keeps its finished work in the part and says where.
  addTask(good, path("fixed.mp4"), " -c:v libx264", {}, false, true);
  ASSERT_TRUE(runAll(1));

  ASSERT_TRUE(m_log.endOf(0) && m_log.endOf(1) && m_log.endOf(2));
  EXPECT_TRUE(m_log.endOf(0)->Failed);
  EXPECT_TRUE(m_log.endOf(1)->Finished) << m_log.endOf(1)->ErrorText.toStdString();
  // TaskOutput reports the name that was really used, not the one that was set, so a caller can
  // find the file after the run.
  EXPECT_EQ(m_encoder.TaskOutput(1).FileName, path("late_(new_1).mp4"));
  EXPECT_NEAR(factsOf(path("late_(new_1).mp4")).durationMicros, 2000000, 100000);
  EXPECT_TRUE(m_log.endOf(2)->Failed);
  // A part is a hidden file that carries the output's base name and keeps its extension, and it
  // lies in the output's own folder.
  const QStringList parts = QDir(m_dir.path()).entryList({".fixed.ferrowind-part-*.mp4"}, QDir::Files | QDir::Hidden);
  ASSERT_EQ(parts.size(), 1) << filesInFolder().join(", ").toStdString();
  EXPECT_TRUE(m_log.endOf(2)->ErrorText.contains(path(parts[0]))) << m_log.endOf(2)->ErrorText.toStdString();
  EXPECT_NEAR(factsOf(path(parts[0])).durationMicros, 2000000, 100000);
  // The kept part outlives the clean-up of later runs.
  EXPECT_TRUE(removeAbandonedParts(m_dir.path()).isEmpty());
  for (const QString& name : {QString("there.mp4"), QString("late.mp4"), QString("fixed.mp4")}) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), precious);
  }
  // The six are good.mp4, there.mp4, late.mp4, late_(new_1).mp4, fixed.mp4 and the kept part.
  EXPECT_EQ(filesInFolder().size(), 6) << filesInFolder().join(", ").toStdString();
}

// The folder turns read-only while the task encodes: the finished work stays
// in its part, which the error names and no later clean-up removes.
TEST_F(EncoderTest, AFinishedEncodeThatCannotBeRenamedIsKeptAndNamed) {
  // A process that may pass over permissions, as root does, would rename in a read-only folder all
  // the same, and the test would show nothing.
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  const QString good = clip("good.mp4");
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  m_encoder.OnVideoOutputHook = [out](HookInfo& info) {
    // By the first frame the part is already open, so it can still be written. Without write
    // permission on the folder no entry in it can be created, renamed or deleted, which makes the
    // last rename fail.
    if (info.PositionMicros == 0) QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner);
  };
  addTask(good, out + "/locked.mp4", " -c:v libx264", {}, false, true);
  ASSERT_TRUE(runAll(1));
  // Given back before the checks. Otherwise the clean-up below would leave the part merely because
  // it could not delete it, and the temporary folder could not be removed either.
  QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(m_log.endOf(0));
  EXPECT_TRUE(m_log.endOf(0)->Failed);
  const QStringList parts = QDir(out).entryList(QDir::Files | QDir::Hidden);
  ASSERT_EQ(parts.size(), 1);
  EXPECT_TRUE(isPartFileName(parts[0]));
  const QString error = m_log.endOf(0)->ErrorText;
  EXPECT_TRUE(error.contains("Permission denied")) << error.toStdString();
  EXPECT_TRUE(error.contains(out + "/" + parts[0])) << error.toStdString();
  EXPECT_NEAR(factsOf(out + "/" + parts[0]).durationMicros, 2000000, 100000);
  EXPECT_TRUE(removeAbandonedParts(out).isEmpty());
}

// Parts of runs that still live are kept; those whose owner is gone (its lock
// went with it) are removed, whatever process id made them.
TEST_F(EncoderTest, AbandonedPartsAreToldByTheirLock) {
  const QString final = path("movie.mp4");
  PartFile living;
  ASSERT_TRUE(living.create(final, nullptr));
  PartFile other;
  ASSERT_TRUE(other.create(final, nullptr));
  // Two parts for the same final name must not share a path, or two runs would write into one
  // file.
  EXPECT_NE(living.path(), other.path());
  EXPECT_TRUE(isPartFileName(QFileInfo(living.path()).fileName()));
  ASSERT_TRUE(testmedia::writeFile(living.path(), "being written"));
  ASSERT_TRUE(testmedia::writeFile(other.path(), "its owner died"));
  const QString abandoned = other.path();
  // Gives up the lock but leaves the file where it is, which makes it look like the part of a dead
  // process.
  other.release();  // as a killed owner's lock goes
  // A part named after this very process by an older run, never locked.
  const QString byPid = path(QString(".movie.ferrowind-part-%1-0.mp4").arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(testmedia::writeFile(byPid, "left by a killed run"));
  // Just created and not yet locked: empty and new.
  const QString fresh = path(".movie.ferrowind-part-fresh.mp4");
  ASSERT_TRUE(testmedia::writeFile(fresh, ""));
  // Not ours at all.
  ASSERT_TRUE(testmedia::writeFile(path(".movie.mp4"), "a user's hidden file"));

  QStringList removed = removeAbandonedParts(m_dir.path());
  // Both lists are sorted, so the test does not depend on the order in which the folder is read.
  // The names are returned without their folder.
  removed.sort();
  QStringList expected{QFileInfo(byPid).fileName(), QFileInfo(abandoned).fileName()};
  expected.sort();
  EXPECT_EQ(removed, expected);
  EXPECT_TRUE(QFileInfo::exists(living.path()));
  EXPECT_TRUE(QFileInfo::exists(fresh));
  EXPECT_TRUE(QFileInfo::exists(path(".movie.mp4")));
  // Copied first, so that the check after remove() does not depend on what path() returns by then.
  const QString livingPath = living.path();
  living.remove();
  EXPECT_FALSE(QFileInfo::exists(livingPath));
}

// A worker that stops making progress is told as not responding, and as
// moving again when it goes on.
TEST(EncoderStall, AStoppedWorkerIsToldAndItsTaskStillFinishes) {
  testapp::coreApplication();
  QTemporaryDir dir;
  const QString source = dir.filePath("source.mp4");
  ASSERT_TRUE(testmedia::makeClip(source, 3));
  // Here 1.5 s without progress are enough, well within the 10 s the test waits for the report.
  TFFEncoder encoder(nullptr, std::chrono::milliseconds(1500));
  std::vector<ProgressInfo> reports;
  std::optional<TerminateInfo> end;
  QObject::connect(&encoder, &TFFEncoder::OnProgress, [&](const ProgressInfo& info) { reports.push_back(info); });
  QObject::connect(&encoder, &TFFEncoder::OnTerminate, [&](const TerminateInfo& info) {
    if (info.TaskIndex == 0) end = info;
  });
  ASSERT_EQ(encoder.AddTask(testjob::inputOf(source, " -re")), 0);
  ASSERT_GE(encoder.SetOutput(0, testjob::outputOf(dir.filePath("out.mp4"), " -c:v libx264 -preset ultrafast")), 0);
  encoder.StartTask(1);
  // Looks at the condition once more after the time is up. With a condition that is never true it
  // serves as a pause during which events still arrive.
  auto waitFor = [&](const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  };
  // Waits for a position above 0, so the worker is stopped while it encodes and not while it
  // starts.
  ASSERT_TRUE(waitFor([&] { return !reports.empty() && reports.back().PositionMicros > 0; }, 30000));
  const QList<int64_t> workers = encoder.WorkerProcessIds();
  ASSERT_EQ(workers.size(), 1);
  ASSERT_EQ(::kill(pid_t(workers[0]), SIGSTOP), 0);
  auto notResponding = [&] {
    return std::count_if(reports.begin(), reports.end(), [](const ProgressInfo& r) { return r.NotResponding; });
  };
  // The findings are only stored here and checked after SIGCONT: a failing ASSERT leaves the test
  // at once and would leave the worker stopped.
  const bool told = waitFor([&] { return notResponding() > 0; }, 10000);
  // Told once, not at every look: a second more of standing still adds nothing.
  waitFor([] { return false; }, 1000);
  const auto whileStopped = notResponding();
  const bool lastSaysSo = !reports.empty() && reports.back().NotResponding;
  ::kill(pid_t(workers[0]), SIGCONT);
  ASSERT_TRUE(told);
  EXPECT_EQ(whileStopped, 1);
  EXPECT_TRUE(lastSaysSo);
  // The mark has to be withdrawn by a later report, not just by the end of the task.
  ASSERT_TRUE(waitFor([&] { return !reports.back().NotResponding; }, 10000));
  ASSERT_TRUE(waitFor([&] { return end.has_value(); }, 60000));
  EXPECT_TRUE(end->Finished) << end->ErrorText.toStdString();
  EXPECT_NEAR(double(end->WrittenMicros), 3000000, 150000);
  EXPECT_EQ(end->ExpectedMicros, reports.back().TotalMicros);
}

// The expected length is 1 s + 2 s + (1.5 s - 0.5 s skipped) = 4 s. Picture size and sound have to
// hold for the whole file although the second input has another size and no sound.
TEST_F(EncoderTest, JoinedOutputHasTheSummedLength) {
  const QString a = clip("a.mp4", 1, 160, 120);
  const QString b = clip("b.mkv", 2, 320, 180, false);  // other size, no sound
  const QString c = clip("c.avi", 1.5, 160, 120);
  const int task = m_encoder.AddTask(testjob::inputOf(a, {}));
  ASSERT_EQ(task, 0);
  // AddInput returns the place of the input within the task. The one given to AddTask is number 0,
  // so the next are 1 and 2.
  ASSERT_EQ(m_encoder.AddInput(task, testjob::inputOf(b, {})), 1);
  ASSERT_EQ(m_encoder.AddInput(task, testjob::inputOf(c, " -ss 0.5")), 2);
  // The row's own "-t" must not cut the joined whole.
  ASSERT_GE(m_encoder.SetOutput(task, testjob::outputOf(path("joined.mp4"), " -c:v libx264 -t 1", false, false, true)), 0);
  ASSERT_TRUE(runAll(1));
  ASSERT_TRUE(m_log.endOf(0)->Finished) << m_log.endOf(0)->ErrorText.toStdString();
  const MediaFacts facts = factsOf(path("joined.mp4"));
  EXPECT_EQ(facts.width, 160);
  EXPECT_EQ(facts.height, 120);
  EXPECT_NEAR(facts.durationMicros, 4000000, 100000);
  EXPECT_GE(facts.audioStreamIndex, 0);
  // A quick encode may end before any report is sent, so the total is checked only if there was
  // one.
  if (!m_log.progress.empty()) {
    EXPECT_NEAR(m_log.progress.back().first.TotalMicros, 4000000, 100000);
  }
}

// Encodes the same clip once plain and once through a brightening hook, then compares the first
// frames of both files.
TEST_F(EncoderTest, HookChangesTheFramesThatReachTheOutput) {
  const QString good = clip("good.mp4");
  std::atomic<int> calls{0};
  std::atomic<bool> onMainThread{false};
  std::atomic<bool> inOrder{true};
  std::atomic<int64_t> lastPosition{-1};
  m_encoder.OnVideoOutputHook = [&](HookInfo& info) {
    if (QThread::currentThread() == testapp::coreApplication().thread()) onMainThread = true;
    // Positions have to rise strictly. The start value of -1 lets the first frame, at 0, pass.
    if (info.PositionMicros <= lastPosition) inOrder = false;
    lastPosition = info.PositionMicros;
    ++calls;
    for (int y = 0; y < info.picture.height(); ++y) {
      uint8_t* row = info.picture.row(y);
      // Cuts the distance to white to a quarter: 0 becomes 255 - 63 = 192, 200 becomes 255 - 13 =
      // 242, and 255 stays. The loop covers three bytes for each pixel and leaves any padding at
      // the end of the row alone.
      for (int x = 0; x < info.picture.width() * 3; ++x) row[x] = 255 - (255 - row[x]) / 4;  // much brighter
    }
  };
  addTask(good, path("plain.mp4"));
  addTask(good, path("bright.mp4"), " -c:v libx264 -vf \"scale=96:72\"", {}, false, true);
  ASSERT_TRUE(runAll(2));
  ASSERT_TRUE(m_log.endOf(1)->Finished) << m_log.endOf(1)->ErrorText.toStdString();
  // Only the second task asked for the hook, so the 50 calls are its 2 s at 25 frames, one call
  // for each frame.
  EXPECT_EQ(calls, 50);
  EXPECT_FALSE(onMainThread);
  EXPECT_TRUE(inOrder);

  // Gives the mean of all colour bytes of the first frame, and its width through the pointer.
  auto meanOfFirstFrame = [](const QString& file, int* width) {
    TFFDecoder decoder;
    EXPECT_TRUE(decoder.open(file));
    EXPECT_TRUE(decoder.decodeNextPicture());
    *width = decoder.pictureWidth();
    Frame24 frame(decoder.pictureWidth(), decoder.pictureHeight());
    EXPECT_TRUE(decoder.copyPicture(frame.view()));
    double sum = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width() * 3; ++x) sum += frame.row(y)[x];
    return sum / (frame.width() * frame.height() * 3);
  };
  int plainWidth = 0, brightWidth = 0;
  const double plain = meanOfFirstFrame(path("plain.mp4"), &plainWidth);
  const double bright = meanOfFirstFrame(path("bright.mp4"), &brightWidth);
  EXPECT_EQ(brightWidth, 96);
  // A mean of m becomes about 191 + m / 4, so the gain is above 60 as long as the plain mean is
  // below roughly 175. At a plain mean of 100 it would be about 116.
  EXPECT_GT(bright, plain + 60) << plain << " " << bright;
  const MediaFacts facts = factsOf(path("bright.mp4"));
  EXPECT_NEAR(facts.durationMicros, 2000000, 80000);
  EXPECT_GE(facts.audioStreamIndex, 0);
  // The hook works on frames with three bytes for each pixel, but the file has to be written in
  // the usual yuv420p all the same.
  QString probe;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=pix_fmt", "-of",
                                    "csv=p=0", path("bright.mp4")},
                        &probe);
  EXPECT_EQ(probe.trimmed(), "yuv420p");
}

// The input hook gets the picture before the filters: it sees 150 pixels although the output is
// scaled to 300.
TEST_F(EncoderTest, InputHookSeesTheSourcePictureOfAnOddWidth) {
  const QString odd = clip("odd.mp4", 1, 150, 100);
  std::atomic<int> width{0}, stride{0}, calls{0};
  m_encoder.OnVideoInputHook = [&](HookInfo& info) {
    width = info.picture.width();
    stride = info.picture.stride();
    ++calls;
    // A white column at x = 149 shows that padded rows are copied back right.
    for (int y = 0; y < info.picture.height(); ++y) {
      // 149 is the last column, right before the padding, so a wrong row length on the way back
      // would shift it.
      uint8_t* pixel = info.picture.pixel(149, y);
      pixel[0] = pixel[1] = pixel[2] = 255;
    }
  };
  addTask(odd, path("big.mkv"), " -c:v libx264 -vf \"scale=300:200\"", " -ss 0.2", true, false);
  ASSERT_TRUE(runAll(1));
  ASSERT_TRUE(m_log.endOf(0)->Finished) << m_log.endOf(0)->ErrorText.toStdString();
  EXPECT_EQ(width, 150);
  // 150 pixels take 450 bytes, and rows are padded to a multiple of 4, which gives 452.
  EXPECT_EQ(stride, 452);
  // Skipping 0.2 s drops 5 of the 25 frames, so the hook is called 20 times.
  EXPECT_EQ(calls, 20);
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("big.mkv")));
  EXPECT_EQ(decoder.facts().width, 300);
  ASSERT_TRUE(decoder.decodeNextPicture());
  Frame24 frame(300, 200);
  ASSERT_TRUE(decoder.copyPicture(frame.view()));
  // Doubling the width moves column 149 to 298 and 299. The limit of 200 leaves room for what
  // scaling and compression take from the pure white.
  EXPECT_GT(frame.pixel(298, 100)[1], 200);
}

// Joins a clip with sound and one without, and counts frames across the seam.
TEST_F(EncoderTest, HookedJoinPassesEveryFrameOfEveryInput) {
  const QString a = clip("a.mp4", 1, 160, 120);
  const QString b = clip("b.mp4", 1, 160, 120, false);
  std::atomic<int> calls{0};
  m_encoder.OnVideoOutputHook = [&](HookInfo& info) {
    // The output hook comes after the scale filter, so it sees 80 pixels and not the clip's 160.
    EXPECT_EQ(info.picture.width(), 80);
    ++calls;
  };
  ASSERT_EQ(m_encoder.AddTask(testjob::inputOf(a, {})), 0);
  ASSERT_EQ(m_encoder.AddInput(0, testjob::inputOf(b, {})), 1);
  ASSERT_GE(m_encoder.SetOutput(0, testjob::outputOf(path("joined.mkv"), " -c:v libx264 -vf \"scale=80:60\"", false,
                                                  true, true)),
            0);
  ASSERT_TRUE(runAll(1));
  ASSERT_TRUE(m_log.endOf(0)->Finished) << m_log.endOf(0)->ErrorText.toStdString();
  // Each input lasts 1 s at 25 frames, so both together make 50 calls; fewer would mean frames
  // lost at the change of input.
  EXPECT_EQ(calls, 50);
  const MediaFacts facts = factsOf(path("joined.mkv"));
  EXPECT_EQ(facts.width, 80);
  EXPECT_NEAR(facts.durationMicros, 2000000, 100000);
  EXPECT_GE(facts.audioStreamIndex, 0);
}

// A handed-over input is planned from the facts it came with. Their duration
// is made to differ from the file's, so the progress total shows whose facts
// were used: the handed ones while the file is unchanged, the file's own once
// it was replaced (even by an identical copy).
TEST_F(EncoderTest, HandedOverFactsAreUsedOnlyWhileTheFileIsUnchanged) {
  const QString source = clip("source.mp4", 1);
  const int64_t realMicros = factsOf(source).durationMicros;
  KnownInput known = knownInputOf(source);
  // The clip really lasts 1 s. The changed value of 0.6 s can come only from the handed facts.
  known.facts.durationMicros = 600000;
  ASSERT_EQ(m_encoder.AddTask(testjob::inputOf(source, " -re"), known), 0) << m_encoder.LastError().toStdString();
  ASSERT_GE(m_encoder.SetOutput(0, testjob::outputOf(path("handed.mp4"), " -c:v libx264 -preset ultrafast")), 0);

  const QString copy = path("copy.mp4");
  ASSERT_TRUE(QFile::copy(source, copy));
  // The system's rename is used because QFile::rename does not replace an existing file. The bytes
  // stay the same, but the path now leads to another file, so its identity differs.
  ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(source).constData()), 0);
  // Hands over the same facts a second time, now out of date, and has to be accepted with the
  // file's own facts instead.
  ASSERT_EQ(m_encoder.AddTask(testjob::inputOf(source, " -re"), known), 1) << m_encoder.LastError().toStdString();
  ASSERT_GE(m_encoder.SetOutput(1, testjob::outputOf(path("reopened.mp4"), " -c:v libx264 -preset ultrafast")), 0);

  ASSERT_TRUE(runAll(1));
  // Keeps the last total reported for each task. The size check makes sure that both tasks
  // reported at all, since reading a missing key would just yield 0.
  std::map<int, int64_t> totals;
  for (const auto& [info, at] : m_log.progress) totals[info.TaskIndex] = info.TotalMicros;
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0], 600000);
  EXPECT_EQ(totals[1], realMicros);
  for (const QString& name : {QString("handed.mp4"), QString("reopened.mp4")}) {
    ASSERT_TRUE(m_log.endOf(name == "handed.mp4" ? 0 : 1)->Finished) << name.toStdString();
    const MediaFacts facts = factsOf(path(name));
    EXPECT_EQ(facts.width, 160) << name.toStdString();
    EXPECT_EQ(facts.videoCodec, "h264") << name.toStdString();
    // The handed duration feeds only the progress total: handed.mp4 too holds the full second and
    // is not cut at 0.6 s.
    EXPECT_NEAR(facts.durationMicros, 1000000, 80000) << name.toStdString();
  }
}

// Whatever became of a file since it was probed, the input is opened again,
// and one that no longer opens is refused with the prober's reason.
TEST_F(EncoderTest, AFileBrokenSinceItWasProbedIsRefused) {
  struct Case {
    const char* name;
    std::function<bool(const QString&)> breakFile;
  };
  const Case cases[] = {
      {"overwritten", [](const QString& file) { return testmedia::writeFile(file, "not a video any more"); }},
      {"truncated", [](const QString& file) { return QFile(file).resize(QFileInfo(file).size() / 2); }},
      {"replaced",
       [this](const QString& file) {
         return testmedia::writeFile(path("other"), "garbage") &&
                ::rename(QFile::encodeName(path("other")).constData(), QFile::encodeName(file).constData()) == 0;
       }},
      {"deleted", [](const QString& file) { return QFile::remove(file); }},
  };
  const QString source = clip("source.mp4", 1);
  for (const Case& c : cases) {
    const QString file = path(QString::fromLatin1(c.name) + ".mp4");
    ASSERT_TRUE(QFile::copy(source, file));
    // Has to come before breakFile, because the facts can be read only while the file still opens.
    const KnownInput known = knownInputOf(file);
    ASSERT_TRUE(c.breakFile(file)) << c.name;
    EXPECT_LT(m_encoder.AddTask(testjob::inputOf(file, {}), known), 0) << c.name;
    const QString prefix = QStringLiteral("Cannot open \"%1\": ").arg(file);
    EXPECT_TRUE(m_encoder.LastError().startsWith(prefix)) << c.name << ": " << m_encoder.LastError().toStdString();
    // Something has to follow the prefix, so the reason was really passed on.
    EXPECT_GT(m_encoder.LastError().size(), prefix.size()) << c.name;
  }
  EXPECT_EQ(m_encoder.TaskCount(), 0);
}

// The worker never replaces a file. When one takes the task's name after the
// options were built, the task takes the next free name made of the same
// parts, and the file that was there stays untouched.
TEST_F(EncoderTest, ATaskWhoseNameWasTakenMeanwhileWritesTheNextFreeName) {
  const QString source = clip("source.mp4", 1);
  ASSERT_EQ(m_encoder.AddTask(testjob::inputOf(source, {})), 0) << m_encoder.LastError().toStdString();
  TOutputOptions output = testjob::outputOf(path("taken_ipod.mp4"), " -c:v libx264 -preset ultrafast");
  // absolutePath drops the last part of a path and the slash before it, so the slash is added
  // again. The file "x" need not exist for this.
  output.NameFolder = QFileInfo(path("x")).absolutePath() + "/";
  output.NameBase = "taken";
  output.NameSuffix = "_ipod.mp4";
  ASSERT_GE(m_encoder.SetOutput(0, output), 0) << m_encoder.LastError().toStdString();
  ASSERT_TRUE(testmedia::writeFile(path("taken_ipod.mp4"), "someone else's file"));

  ASSERT_TRUE(runAll(1));
  ASSERT_TRUE(m_log.endOf(0)->Finished);
  // The counter goes before the whole suffix, so "taken" and "_ipod.mp4" become
  // "taken_(new_1)_ipod.mp4" and the ending stays intact.
  EXPECT_EQ(m_encoder.TaskOutput(0).FileName, path("taken_(new_1)_ipod.mp4"));
  EXPECT_EQ(factsOf(path("taken_(new_1)_ipod.mp4")).videoCodec, "h264");
  QFile kept(path("taken_ipod.mp4"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("someone else's file"));
}
