/*
 * Encodes a task as several picture pieces at once, with the sound in a run of its own, and then
 * joins the parts by stream copy. Worker threads draw piece numbers from a shared counter, encode
 * each through runPart and mark it done in a state that one mutex guards and the journal stores,
 * so that a later run can skip it. The first error is kept and stops the shared control, which the
 * piece workers check before drawing another. The join begins after the threads have ended and all
 * parts are done, and the parts are deleted only once it has finished.
 */
#include "media/transcode/SegmentedTaskRun.h"

#include "media/transcode/PartFile.h"
#include "media/transcode/PieceLead.h"
#include "media/transcode/SegmentWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace ferrowind {

namespace {

// A quarter of the input's picture distance: seeks that far before a piece's
// first picture keep it whatever the rounding, and keep out the one before.
int64_t quarterPicture(const EncoderInput& input) {
  // 25 pictures a second give 10000 microseconds, 30000/1001 gives 8341; an unknown rate falls
  // back to 5000.
  if (input.facts.rateNum <= 0 || input.facts.rateDen <= 0) return 5000;
  return 250000LL * input.facts.rateDen / input.facts.rateNum;
}

QString randomWord() {
  return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The progress of the task as one bar: the finished pieces, and where each
// running worker stands in its own.
class PieceProgress {
 public:
  // One slot more than there are pieces, for the sound. The setup is held by reference and must
  // outlive this object.
  PieceProgress(const SegmentedTaskSetup& setup, size_t pieces) : m_setup(setup), m_positions(pieces + 1, 0) {}
  void set(size_t slot, int64_t micros, double fps, bool notResponding) {
    ProgressInfo info;
    {
      // The sums are taken under the lock but the report is sent after it, so the callback must
      // bear calls from several threads at once.
      std::lock_guard lock(m_mutex);
      m_positions[slot] = micros;
      if (fps > 0) m_fps[slot] = fps;
      int64_t sum = 0;
      // Stops one short of the end to leave out the sound's slot, which would otherwise count its
      // time a second time.
      for (size_t k = 0; k + 1 < m_positions.size(); ++k) sum += m_positions[k];
      double fpsSum = 0;
      for (const auto& [k, f] : m_fps) fpsSum += f;
      info = ProgressInfo{m_setup.whole.taskIndex, fpsSum, sum, m_setup.whole.plan.expectedTotalMicros};
      info.NotResponding = notResponding;
    }
    if (m_setup.whole.report) m_setup.whole.report(info);
  }
  // Drops the slot's speed so that the sum covers running workers only; the zero passed on does
  // not put it back. The lock is let go first because set() takes the same mutex, which is not
  // recursive.
  void finished(size_t slot, int64_t micros) {
    {
      std::lock_guard lock(m_mutex);
      m_fps.erase(slot);
    }
    set(slot, micros, 0, false);
  }

 private:
  const SegmentedTaskSetup& m_setup;
  std::mutex m_mutex;
  std::vector<int64_t> m_positions;  // per piece; the last entry is the sound's, not counted
  std::map<size_t, double> m_fps;
};

TaskOutcome failedWith(const QString& text, int64_t expected) {
  TaskOutcome outcome;
  outcome.failed = true;
  outcome.errorText = text;
  outcome.expectedMicros = expected;
  return outcome;
}

}  // namespace

void removeTaskParts(const QString& folder, const TaskState& task) {
  const QDir dir(folder);
  for (const SegmentState& segment : task.segments)
    if (!segment.part.fileName.isEmpty()) QFile::remove(dir.filePath(segment.part.fileName));
  if (!task.sound.fileName.isEmpty()) QFile::remove(dir.filePath(task.sound.fileName));
}

// Returns the join's own outcome when it gets that far, the first error's text when a part failed,
// and an outcome neither finished nor failed when the task was stopped.
TaskOutcome runSegmentedTask(const SegmentedTaskSetup& setup, TaskControl& control) {
  const int64_t expected = setup.whole.plan.expectedTotalMicros;
  const QFileInfo finalInfo(setup.whole.finalPath);
  const QString folder = finalInfo.absolutePath();
  const QString base = finalInfo.completeBaseName();

  TaskState state = setup.journal ? setup.journal->task(setup.journalIndex) : TaskState{};
  state.outputName = finalInfo.fileName();
  // Pieces already in the journal are kept as they are, since the finished parts belong to that
  // cut; a new cut is made only when there are none.
  if (state.segments.empty()) {
    const std::vector<int64_t> rates =
        segmentBitRates(setup.output.Video.bitRate, setup.segments);
    for (size_t k = 0; k < setup.segments.size(); ++k) {
      const Segment& s = setup.segments[k];
      SegmentState segment;
      segment.firstPicture = s.firstPicture;
      segment.pictureCount = s.pictureCount;
      segment.startMicros = s.startMicros;
      segment.durationMicros = s.durationMicros;
      // Without rates for the pieces 0 is stored, which leaves the task's own video settings in
      // force.
      segment.bitsPerSecond = rates.empty() ? 0 : rates[k];
      // A lead only where the pictures before are there and evenly spaced.
      const int lead = k > 0 && setup.constantRate
                           ? leadPicturesFor(setup.input.facts.rateNum, setup.input.facts.rateDen)
                           : 0;
      // The lead must fit before the piece's first picture. At 25 pictures a second it is 13
      // pictures, or 520000 microseconds; the division is exact because leadPicturesFor accepts
      // only such counts.
      if (lead > 0 && lead <= s.firstPicture) {
        segment.leadPictures = lead;
        segment.leadMicros = static_cast<int64_t>(lead) * setup.input.facts.rateDen * 1000000 /
                             setup.input.facts.rateNum;
      }
      state.segments.push_back(segment);
    }
  }
  std::mutex stateMutex;
  QString journalError;
  // The change and the journal update happen under one lock, so the journal receives the states in
  // the order they were made.
  auto record = [&](const std::function<void(TaskState&)>& change) {
    std::lock_guard lock(stateMutex);
    change(state);
    if (setup.journal) setup.journal->update(setup.journalIndex, state, &journalError);
  };
  // Changes nothing, but writes the cut to the journal before any worker starts.
  record([](TaskState&) {});

  const size_t pieceCount = state.segments.size();
  const int64_t taskStart = std::max<int64_t>(0, setup.input.options.StartMicros);
  PieceProgress progress(setup, pieceCount);
  // Pieces done in an earlier run count in the bar from the start.
  for (size_t k = 0; k < pieceCount; ++k)
    if (state.segments[k].done) progress.set(k, state.segments[k].durationMicros, 0, false);

  std::atomic<size_t> next{0};
  std::mutex errorMutex;
  QString firstError;
  // Only the first text is kept, so errors that follow from the stop do not hide the cause. It is
  // stored before the stop is sent.
  auto fail = [&](const QString& text) {
    {
      std::lock_guard lock(errorMutex);
      if (firstError.isEmpty()) firstError = text;
    }
    control.stop();
  };

  // One worker's run of a job writing a part that keeps the name `partName`.
  // Its hooked pictures are numbered from `firstPicture` for the piece worker `worker`.
  auto runPart = [&](size_t slot, const EncoderInput& input, const TOutputOptions& output, const QString& partName,
                     int64_t length, int64_t firstPicture, int worker,
                     const TitlePieceWindow* window = nullptr) -> bool {
    const QString partPath = QDir(folder).filePath(partName);
    TaskRunSetup run;
    run.taskIndex = setup.whole.taskIndex;
    run.program = setup.whole.program;
    run.niceness = setup.whole.niceness;
    run.stallLimit = setup.whole.stallLimit;
    run.hook = setup.whole.hook;
    run.hookMutex = setup.whole.hookMutex;
    // Hooks get picture numbers of the whole task, not of the piece.
    run.firstPictureIndex = firstPicture;
    run.hookWorker = worker;
    run.part = std::make_shared<PartFile>();
    QString error;
    if (!run.part->create(partPath, &error)) {
      fail(error);
      return false;
    }
    run.workerOutputPath = run.part->path();
    run.finalPath = partPath;
    TOutputOptions out = output;
    out.FileName = partPath;
    out.NameSuffix.clear();
    // Each part is planned on its own from the changed input and output; a plan that fails removes
    // the part just created.
    run.plan = planEncoderTask({input}, out, run.workerOutputPath, setup.services);
    if (!run.plan.errorText.isEmpty()) {
      run.part->remove();
      fail(run.plan.errorText);
      return false;
    }
    // The byte range is set on the finished plan, and only on feeds that bring a title.
    if (window) {
      for (std::vector<WorkerFeed>& feeds : run.plan.feeds)
        for (WorkerFeed& feed : feeds)
          if (feed.title) {
            feed.titleFromBytes = window->fromBytes;
            feed.titleToBytes = window->toBytes;
          }
    }
    // The position is capped at the part's length, which for a piece with a lead includes the
    // lead; finished() later sets the piece's own duration.
    run.report = [&, slot, length](const ProgressInfo& info) {
      progress.set(slot, std::min(info.PositionMicros, length), info.Fps, info.NotResponding);
    };
    const TaskOutcome outcome = runEncoderTask(run, control);
    // A stopped run is neither finished nor failed, so it returns false without reporting an
    // error.
    if (!outcome.finished) {
      if (outcome.failed) fail(outcome.errorText);
      return false;
    }
    return true;
  };

  auto pieceWorker = [&](int worker) {
    for (;;) {
      if (control.stopped()) return;
      // The atomic step gives each number to one thread, and the threads end when the numbers run
      // out.
      const size_t k = next++;
      if (k >= pieceCount) return;
      // Read without the lock, as only the thread that drew k changes this entry.
      if (state.segments[k].done) continue;
      SegmentState segment;
      {
        std::lock_guard lock(stateMutex);
        segment = state.segments[k];
      }
      EncoderInput input = setup.input;
      TOutputOptions output = setup.output;
      PieceJob job;
      const int64_t quarter = quarterPicture(setup.input);
      // With a start of 10000000, a lead of 520000 and a quarter of 10000, the seek is 9470000,
      // just before the first lead picture at 9480000.
      job.seekMicros = std::max<int64_t>(0, segment.startMicros - segment.leadMicros - quarter);
      job.leadPictures = segment.leadPictures;
      if (k + 1 < pieceCount) {
        // Ends a quarter of a picture before the next piece: if that starts at 20000000, the span
        // is 10520000 and stops at 19990000, after the picture at 19960000 and before the next
        // piece's first.
        job.spanMicros = state.segments[k + 1].startMicros - quarter - job.seekMicros;
      } else if (expected > 0) {
        // The last piece runs to the task's end. When the length is unknown the span stays 0,
        // which reads on to the end.
        job.spanMicros = std::max<int64_t>(1, taskStart + expected - job.seekMicros);
      }
      job.bitsPerSecond = segment.bitsPerSecond;
      job.threads = setup.workers.threadsPerWorker;
      applyPiece(input, output, job);
      std::optional<TitlePieceWindow> window;
      if (!setup.titlePictures.empty()) {
        // The window takes in the lead too, since the forced key picture is counted from the first
        // lead picture.
        const int first = segment.firstPicture - segment.leadPictures;
        window = titlePieceWindow(setup.titlePictures, first, segment.firstPicture + segment.pictureCount, quarter);
        window->countStamped = setup.titleCountStamped;
        window->rateNum = setup.input.facts.rateNum;
        window->rateDen = setup.input.facts.rateDen;
        applyTitlePiece(input, output, *window);
      }
      const TitlePieceWindow* windowOf = window ? &*window : nullptr;
      // The random word keeps the name apart from a part of the same number left by an earlier
      // run.
      const QString name = QStringLiteral(".%1.ferrowind-piece-%2-%3.%4")
                               .arg(base)
                               .arg(k)
                               .arg(randomWord(), QString::fromLatin1(kPieceSuffix));
      if (segment.leadMicros > 0) {
        // Encoded with its lead under a part's name (cleaned if we die), then
        // copied without it under another, which takes the piece's name.
        const QString encoded = QStringLiteral(".%1.ferrowind-part-%2.%3").arg(base, randomWord(), QString::fromLatin1(kPieceSuffix));
        const QString trimmed = QStringLiteral(".%1.ferrowind-part-%2.%3").arg(base, randomWord(), QString::fromLatin1(kPieceSuffix));
        if (!runPart(k, input, output, encoded, segment.durationMicros + segment.leadMicros,
                     segment.firstPicture - segment.leadPictures, worker, windowOf))
          return;
        const QDir dir(folder);
        QString error;
        const bool copied = dropLeadPictures(dir.filePath(encoded), dir.filePath(trimmed), segment.leadMicros, &error);
        // The encoded file goes whether or not the copy worked; after a failure the piece is not
        // marked done, and a later run encodes it again.
        QFile::remove(dir.filePath(encoded));
        // The rename is tried only after a good copy, and the message tells which of the two
        // failed.
        if (!copied || !renameNoReplace(dir.filePath(trimmed), dir.filePath(name))) {
          QFile::remove(dir.filePath(trimmed));
          fail(copied ? QStringLiteral("Cannot name the part \"%1\".").arg(name) : error);
          return;
        }
      } else if (!runPart(k, input, output, name, segment.durationMicros, segment.firstPicture, worker, windowOf)) {
        return;
      }
      const auto written = describeWrittenPart(folder, name);
      if (!written) {
        fail(QStringLiteral("The part \"%1\" cannot be read back.").arg(name));
        return;
      }
      // The flag and the file's description are set in one change, so the journal does not hold a
      // piece as done without its part.
      record([&](TaskState& s) {
        s.segments[k].done = true;
        s.segments[k].part = *written;
      });
      progress.finished(k, segment.durationMicros);
    }
  };

  std::vector<std::thread> threads;
  // Sound from an earlier run is used again only if it is marked done and has a file name.
  const bool soundWanted = setup.withSound && !(state.soundDone && !state.sound.fileName.isEmpty());
  if (soundWanted) {
    threads.emplace_back([&] {
      EncoderInput input = setup.input;
      TOutputOptions output = setup.output;
      applySoundOnly(input, output);
      const QString name =
          QStringLiteral(".%1.ferrowind-sound-%2.%3").arg(base, randomWord(), QString::fromLatin1(kSoundSuffix));
      // Slot pieceCount is the one the progress sum leaves out.
      if (!runPart(pieceCount, input, output, name, expected, 0, 0)) return;
      const auto written = describeWrittenPart(folder, name);
      if (!written) {
        fail(QStringLiteral("The part \"%1\" cannot be read back.").arg(name));
        return;
      }
      record([&](TaskState& s) {
        s.soundDone = true;
        s.sound = *written;
      });
    });
  }
  // At least one worker and no more than there are pieces: 8 for 3 pieces become 3. The sound's
  // thread comes on top.
  const int workers = std::clamp(setup.workers.workers, 1, static_cast<int>(std::max<size_t>(pieceCount, 1)));
  for (int w = 0; w < workers; ++w) threads.emplace_back(pieceWorker, w);
  // Once the threads have ended, the state and the first error can be read without their locks.
  for (std::thread& thread : threads) thread.join();

  const bool allDone = std::all_of(state.segments.begin(), state.segments.end(),
                                   [](const SegmentState& s) { return s.done; }) &&
                       (!setup.withSound || state.soundDone);
  // Only the task's own part is removed here. Finished pieces and sound stay on disk and in the
  // state, so a later run with the journal goes on from them.
  if (!allDone || control.stopped()) {
    if (setup.whole.part) setup.whole.part->remove();
    if (!firstError.isEmpty()) return failedWith(firstError, expected);
    TaskOutcome stopped;
    stopped.expectedMicros = expected;
    return stopped;
  }

  // The join: a list of the parts, one stream-copying worker into the task's part.
  std::vector<JoinedPart> parts;
  // The in point is 0 because dropLeadPictures has already cut the leads, so each part begins with
  // its own first picture.
  for (const SegmentState& s : state.segments)
    parts.push_back({QDir(folder).filePath(s.part.fileName), s.durationMicros, 0});
  const QString listPath =
      QDir(folder).filePath(QStringLiteral(".%1.ferrowind-join-%2.ffconcat").arg(base, randomWord()));
  {
    // The block closes the file, which flushes the list before the join's worker opens it.
    QFile list(listPath);
    if (!list.open(QIODevice::WriteOnly | QIODevice::NewOnly) || list.write(concatListText(parts)) < 0) {
      if (setup.whole.part) setup.whole.part->remove();
      return failedWith(QStringLiteral("Cannot write \"%1\": %2").arg(listPath, list.errorString()), expected);
    }
  }
  // The join takes over the whole task's setup, with its part and final path, and replaces only
  // what the worker runs and is fed.
  TaskRunSetup join = setup.whole;
  join.plan.workers = {joinWorkerWords(listPath, setup.withSound ? QDir(folder).filePath(state.sound.fileName)
                                                                 : QString(),
                                       setup.output, setup.whole.workerOutputPath,
                                       !setup.output.ChapterMarks.empty())};
  // One list of feeds for the one worker. It is empty exactly when joinWorkerWords was told that
  // no chapters come, so the words and the descriptors agree.
  join.plan.feeds = {setup.output.ChapterMarks.empty()
                         ? std::vector<WorkerFeed>{}
                         : std::vector<WorkerFeed>{WorkerFeed{{}, chapterMetadataText(setup.output.ChapterMarks, expected)}}};
  // The pictures went through the hook in their pieces and must not do so again.
  join.plan.hook = HookSide::None;
  // The pieces have already filled the bar; the join's positions would start it from zero.
  join.report = nullptr;
  TaskOutcome outcome = runEncoderTask(join, control);
  // The list goes whatever the outcome.
  QFile::remove(listPath);
  if (outcome.finished) {
    const auto written = describeWrittenPart(QFileInfo(outcome.writtenPath).absolutePath(),
                                             QFileInfo(outcome.writtenPath).fileName());
    // Done only after a finished join; if the join fails, the parts remain and a later run need
    // not encode them again.
    removeTaskParts(folder, state);
    record([&](TaskState& s) {
      s.finished = true;
      if (written) s.written = *written;
    });
    progress.finished(pieceCount, expected);
  }
  return outcome;
}

}  // namespace ferrowind
