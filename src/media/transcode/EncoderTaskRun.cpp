/*
 * Runs one transcoding task on the calling thread, from launching its workers to naming the
 * output. A plan with one worker runs it alone. Otherwise the first worker decodes into a pipe, a
 * pump thread moves the frames through the effect stage, and the second worker encodes them.
 * Meanwhile the calling thread drains the other pipes, which drives progress and stall reports.
 * Once the workers are waited for and detached, a stop is checked first, then failures, then an
 * empty output, and the file is renamed. TaskControl is shared with other threads, its mutex
 * guarding the stop flag and the list of workers.
 */
#include "media/transcode/EncoderTaskRun.h"

#include "conversion/OutputName.h"
#include "media/transcode/EncoderProgress.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/EffectStage.h"
#include "media/transcode/EncoderWorker.h"
#include "media/transcode/PartFile.h"
#include "conversion/BatchStatus.h"
#include "media/transcode/TitleFeed.h"

#include <QFile>
#include <QFileInfo>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace ferrowind {

namespace {

// Asks for 1,048,576 bytes on the workers' stdin and stdout pipes. WorkerProcess::start ignores a
// refusal, so nothing may rely on getting this size.
constexpr int kFramePipeBytes = 1 << 20;
constexpr auto kReportSpacing = std::chrono::milliseconds(500);
constexpr int kWatchIntervalMs = 250;

// The descriptor is borrowed: drainAll never closes it. The bytes given to `take` live in a buffer
// reused by the next read, so they must be consumed or copied during the call.
struct Drain {
  int fd;
  std::function<void(const char*, size_t)> take;
};

// Reads every source until each reaches its end; `watch` runs at least every
// quarter second meanwhile.
void drainAll(std::vector<Drain> sources, const std::function<void()>& watch) {
  char buffer[65536];
  while (!sources.empty()) {
    std::vector<pollfd> polls;
    // Rebuilt each round so that index i means the same source in both vectors after an earlier
    // round removed one.
    for (const Drain& source : sources) polls.push_back(pollfd{source.fd, POLLIN, 0});
    const int ready = poll(polls.data(), polls.size(), kWatchIntervalMs);
    if (watch) watch();
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Going backwards keeps the lower indexes valid when a source is erased: removing 2 of 0, 1, 2
    // leaves 0 and 1 still matching `polls`.
    for (size_t i = polls.size(); i-- > 0;) {
      // A hang-up also sets revents, even without POLLIN, so a closed pipe gets to the read that
      // returns 0 and is removed.
      if (polls[i].revents == 0) continue;
      const ssize_t got = ::read(sources[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sources[i].take(buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        sources.erase(sources.begin() + static_cast<long>(i));
      }
    }
  }
}

// Turns progress blocks into reports spaced at least 500 ms apart, and tells
// when the worker's output position has stood still for the stall limit.
class ProgressRelay {
 public:
  explicit ProgressRelay(const TaskRunSetup& setup) : m_setup(setup) {}
  // With blocks at 0, 200 and 600 ms, the first and third are sent and the second is held back. A
  // held-back block still updates the speed and position, so position() is right even when the
  // last block was not reported.
  void take(const char* data, size_t size) {
    for (const WorkerProgress& block : m_reader.feed(data, size)) {
      const auto now = std::chrono::steady_clock::now();
      m_lastFps = block.fps;
      // Only a higher position counts as movement. Blocks that repeat the old position, or carry
      // -1, leave the stall clock running.
      const bool moved = block.outTimeMicros > m_position;
      if (moved) {
        m_position = block.outTimeMicros;
        m_lastMove = now;
      }
      // The first movement after a stall skips the spacing, so the "not responding" state is
      // withdrawn at once.
      const bool recovered = moved && m_stalled;
      if (recovered) m_stalled = false;
      if (!recovered && m_reported && now - m_last < kReportSpacing) continue;
      m_reported = true;
      m_last = now;
      send(false);
    }
  }
  // Called now and then while the worker runs.
  void watch() {
    // m_stalled limits this to one report per stall; take() clears it when the position moves
    // again.
    if (m_stalled || std::chrono::steady_clock::now() - m_lastMove < m_setup.stallLimit) return;
    m_stalled = true;
    send(true);
  }
  int64_t position() const { return m_position; }

 private:
  void send(bool notResponding) {
    if (!m_setup.report) return;
    ProgressInfo info{m_setup.taskIndex, m_lastFps, std::max<int64_t>(0, m_position),
                      m_setup.plan.expectedTotalMicros};
    info.NotResponding = notResponding;
    m_setup.report(info);
  }

  // Held by reference, so the setup must outlive the relay.
  const TaskRunSetup& m_setup;
  WorkerProgressReader m_reader;
  bool m_reported = false;
  bool m_stalled = false;
  double m_lastFps = 0;
  int64_t m_position = -1;
  std::chrono::steady_clock::time_point m_last;
  // Counts from construction, so a worker that never reports any position is also found to be
  // stalled.
  std::chrono::steady_clock::time_point m_lastMove = std::chrono::steady_clock::now();
};

TaskOutcome failedOutcome(const QString& errorText) {
  TaskOutcome outcome;
  outcome.failed = true;
  outcome.errorText = errorText;
  return outcome;
}

// How long the written file plays: what the file says, or how far the worker
// said it wrote when that is more (some outputs state no length of their own).
// The file is opened only when the worker's word falls short of the planned
// length: otherwise what it says cannot change the verdict.
int64_t writtenLength(const QString& path, int64_t reportedMicros, int64_t expectedMicros) {
  // A position of -1 always leads to opening the file. If that fails too, the result is -1,
  // meaning unknown.
  if (reportedMicros >= 0 && !endedEarly(reportedMicros, expectedMicros)) return reportedMicros;
  TFFDecoder decoder;
  const int64_t stated = decoder.open(path) ? decoder.facts().durationMicros : -1;
  return std::max(stated, reportedMicros);
}

// Gives the finished part its final name, or the next free one when another
// run took that name meanwhile. The outcome names the part when neither works.
TaskOutcome nameFinishedOutput(const TaskRunSetup& setup, int64_t writtenMicros) {
  QString target = setup.finalPath;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (renameNoReplace(setup.workerOutputPath, target)) {
      if (setup.part) setup.part->release();
      TaskOutcome outcome;
      outcome.finished = true;
      outcome.writtenPath = target;
      outcome.writtenMicros = writtenMicros;
      outcome.expectedMicros = setup.plan.expectedTotalMicros;
      return outcome;
    }
    // Only a taken name is worth another try, and the loop bound ends a race that keeps being
    // lost. This relies on renameNoReplace leaving EEXIST in errno.
    if (errno != EEXIST || setup.nameSuffix.isEmpty()) break;
    target = freeOutputName(setup.nameFolder, setup.nameBase, setup.nameSuffix);
  }
  const QString reason = errno == EEXIST ? QStringLiteral("the name is taken") : QString::fromLocal8Bit(strerror(errno));
  if (setup.part) setup.part->keepAsFinished();
  return failedOutcome(
      QStringLiteral("Cannot name the output \"%1\": %2. The finished conversion is kept as \"%3\".")
          .arg(target, reason, setup.workerOutputPath));
}

// A worker ended by a signal may have printed nothing about it, so the signal is named before its
// last lines. After a plain exit its own lines are enough.
QString failureText(const WorkerExit& exit, const ErrorTail& tail) {
  const QString lines = tail.lastLines();
  if (lines.isEmpty()) return describeWorkerExit(exit);
  return exit.signal != 0 ? describeWorkerExit(exit) + "\n" + lines : lines;
}

// Neither `finished` nor `failed` is set, which is how a caller tells a stop from a failure.
TaskOutcome stoppedOutcome() {
  TaskOutcome outcome;
  outcome.errorText = QStringLiteral("Stopped.");
  return outcome;
}

// The plan may list feeds for fewer workers than it has; the rest get none.
std::vector<WorkerFeed> feedsOf(const EncoderTaskPlan& plan, size_t worker) {
  return worker < plan.feeds.size() ? plan.feeds[worker] : std::vector<WorkerFeed>();
}

// A worker's failure, with what went wrong while feeding it DVD titles.
QString withFeedError(const QString& failure, const QString& feedError) {
  return feedError.isEmpty() ? failure : feedError + "\n" + failure;
}

}  // namespace

// Setting the flag and killing under one lock leaves no gap: a worker being attached is either in
// the list already or finds the flag set in attach().
void TaskControl::stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stopped = true;
  for (WorkerProcess* worker : m_workers) worker->killGroup();
}

bool TaskControl::stopped() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stopped;
}

// The worker is listed even when the result is false, so detach() is due in both cases.
bool TaskControl::attach(WorkerProcess* worker) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_workers.push_back(worker);
  if (m_stopped) worker->killGroup();
  return !m_stopped;
}

// The list holds plain pointers, so this must happen before the WorkerProcess is destroyed.
void TaskControl::detach(WorkerProcess* worker) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_workers.erase(std::remove(m_workers.begin(), m_workers.end(), worker), m_workers.end());
}

std::vector<int64_t> TaskControl::processIds() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<int64_t> ids;
  for (const WorkerProcess* worker : m_workers) ids.push_back(worker->pid());
  return ids;
}

bool renameNoReplace(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
  // Other errors, EEXIST among them, return with errno intact for the caller. In the fallback the
  // link comes before the unlink, so the data has a name throughout.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: a hard link also refuses an existing name.
  if (::link(source.constData(), target.constData()) != 0) return false;
  ::unlink(source.constData());
  return true;
}

TaskOutcome runEncoderTask(const TaskRunSetup& setup, TaskControl& control) {
  const EncoderTaskPlan& plan = setup.plan;
  // Each return ahead of the final naming calls this first, so that no partial output stays
  // behind.
  auto cleanUp = [&] {
    if (setup.part) {
      setup.part->remove();
    } else {
      QFile::remove(setup.workerOutputPath);
    }
  };
  if (!plan.errorText.isEmpty() || plan.workers.empty()) {
    cleanUp();
    return failedOutcome(plan.errorText.isEmpty() ? QStringLiteral("Nothing to run.") : plan.errorText);
  }
  if (setup.program.isEmpty()) {
    cleanUp();
    return failedOutcome(QStringLiteral("The ffmpeg tool is not found."));
  }
  // A fixed name is checked before the work to spare a whole conversion; the rename checks again,
  // since the file may appear meanwhile.
  if (setup.nameSuffix.isEmpty() && QFile::exists(setup.finalPath)) {
    cleanUp();
    return failedOutcome(QStringLiteral("The output file \"%1\" exists already.").arg(setup.finalPath));
  }
  ProgressRelay relay(setup);

  if (plan.workers.size() == 1) {
    WorkerProcess worker;
    TitleFeeds feeds;
    QString error;
    // The feeds must exist before the worker starts, because it inherits their read ends as
    // descriptors 3 and up. Feeding begins only once the worker runs.
    if (!feeds.create(feedsOf(plan, 0), &error) ||
        !worker.start(setup.program, plan.workers[0], kPipeStdout | kPipeStderr, setup.niceness, 0, &error,
                      feeds.readEnds())) {
      cleanUp();
      return failedOutcome(error);
    }
    feeds.start();
    // If the task was stopped already, this kills the worker, its pipes reach their end, and the
    // stopped() check below gives the outcome.
    control.attach(&worker);
    ErrorTail tail;
    // Both pipes are drained together and before wait(): a worker blocked on a full pipe would
    // never exit.
    drainAll({{worker.stdoutFd(), [&](const char* d, size_t n) { relay.take(d, n); }},
              {worker.stderrFd(), [&](const char* d, size_t n) { tail.append(d, n); }}},
             [&] { relay.watch(); });
    const WorkerExit exit = worker.wait();
    control.detach(&worker);
    const QString feedError = feeds.finish();
    // Must precede the exit check, since a worker killed by stop() would otherwise be reported as
    // failed.
    if (control.stopped()) {
      cleanUp();
      return stoppedOutcome();
    }
    if (!exit.succeeded()) {
      cleanUp();
      return failedOutcome(withFeedError(failureText(exit, tail), feedError));
    }
  } else {
    WorkerProcess decoder, encoder;
    TitleFeeds decoderFeeds, encoderFeeds;
    QString error;
    // The encoder starts first. If the decoder then fails to start, leaving this scope kills and
    // reaps the encoder through its destructor.
    if (!decoderFeeds.create(feedsOf(plan, 0), &error) || !encoderFeeds.create(feedsOf(plan, 1), &error) ||
        !encoder.start(setup.program, plan.workers[1], kPipeStdin | kPipeStdout | kPipeStderr, setup.niceness,
                       kFramePipeBytes, &error, encoderFeeds.readEnds()) ||
        !decoder.start(setup.program, plan.workers[0], kPipeStdout | kPipeStderr, setup.niceness, kFramePipeBytes,
                       &error, decoderFeeds.readEnds())) {
      cleanUp();
      return failedOutcome(error);
    }
    decoderFeeds.start();
    encoderFeeds.start();
    control.attach(&encoder);
    control.attach(&decoder);
    // Written by the pump thread and read only after join(), so it needs no lock.
    bool consumerEnded = false;
    const int framesIn = decoder.stdoutFd();
    const int framesOut = encoder.stdinFd();
    // Both closes are needed for the drain below to end. The encoder sees the end of its input and
    // can finish, and a decoder still writing gets a broken pipe instead of blocking on a full
    // one.
    std::thread pump([&] {
      consumerEnded = runEffectStage(setup, framesIn, framesOut);
      decoder.closeStdout();
      encoder.closeStdin();
    });
    ErrorTail decoderTail, encoderTail;
    // The decoder's stdout is missing here because it carries frames, which the pump reads.
    drainAll({{decoder.stderrFd(), [&](const char* d, size_t n) { decoderTail.append(d, n); }},
              {encoder.stdoutFd(), [&](const char* d, size_t n) { relay.take(d, n); }},
              {encoder.stderrFd(), [&](const char* d, size_t n) { encoderTail.append(d, n); }}},
             [&] { relay.watch(); });
    pump.join();
    const WorkerExit encoderExit = encoder.wait();
    const WorkerExit decoderExit = decoder.wait();
    control.detach(&encoder);
    control.detach(&decoder);
    const QString decoderFeedError = decoderFeeds.finish();
    const QString encoderFeedError = encoderFeeds.finish();
    if (control.stopped()) {
      cleanUp();
      return stoppedOutcome();
    }
    // Checked before the decoder, whose failure may be just a consequence of the encoder's end.
    if (!encoderExit.succeeded()) {
      cleanUp();
      return failedOutcome(withFeedError(failureText(encoderExit, encoderTail), encoderFeedError));
    }
    // The decoder dies of the closed pipe when the encoder ended first.
    if (!consumerEnded && !decoderExit.succeeded()) {
      cleanUp();
      return failedOutcome(withFeedError(failureText(decoderExit, decoderTail), decoderFeedError));
    }
  }

  // QFileInfo gives size 0 for a missing file, so missing and empty outputs are treated alike.
  if (QFileInfo(setup.workerOutputPath).size() <= 0) {
    cleanUp();
    return failedOutcome(QStringLiteral("The worker wrote no output file."));
  }
  return nameFinishedOutput(setup, writtenLength(setup.workerOutputPath, relay.position(), setup.plan.expectedTotalMicros));
}

}  // namespace ferrowind
