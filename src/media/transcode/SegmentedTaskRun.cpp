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
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace ferrowind {

namespace {

// A quarter of the input's picture distance: seeks that far before a piece's
// first picture keep it whatever the rounding, and keep out the one before.
int64_t quarterPicture(const EncoderInput& input) {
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
  // `counted` slots add up to the bar; a slot past them (the sound beside the
  // pieces) is followed but not counted.
  PieceProgress(const SegmentedTaskSetup& setup, size_t counted, int64_t totalMicros)
      : m_setup(setup), m_positions(counted + 1, 0), m_total(totalMicros) {}
  void set(size_t slot, int64_t micros, double fps, bool notResponding) {
    ProgressInfo info;
    {
      std::lock_guard lock(m_mutex);
      m_positions[std::min(slot, m_positions.size() - 1)] = micros;
      if (fps > 0) m_fps[slot] = fps;
      int64_t sum = 0;
      for (size_t k = 0; k + 1 < m_positions.size(); ++k) sum += m_positions[k];
      double fpsSum = 0;
      for (const auto& [k, f] : m_fps) fpsSum += f;
      info = ProgressInfo{m_setup.whole.taskIndex, fpsSum, sum, m_total};
      info.NotResponding = notResponding;
    }
    if (m_setup.whole.report) m_setup.whole.report(info);
  }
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
  std::vector<int64_t> m_positions;  // per counted slot; the last entry is the uncounted one
  std::map<size_t, double> m_fps;
  int64_t m_total = 0;
};

TaskOutcome failedWith(const QString& text, int64_t expected) {
  TaskOutcome outcome;
  outcome.failed = true;
  outcome.errorText = text;
  outcome.expectedMicros = expected;
  return outcome;
}

// The work of one cut task, part by part: each part is encoded by a worker of
// its own on the calling thread, and the join makes the task's output. Several
// threads may encode at once; the first failure stops the task.
class CutTaskWork {
 public:
  CutTaskWork(const SegmentedTaskSetup& setup, TaskControl& control, size_t countedSlots, int64_t progressTotal)
      : m_setup(setup),
        m_control(control),
        m_folder(QFileInfo(setup.whole.finalPath).absolutePath()),
        m_base(QFileInfo(setup.whole.finalPath).completeBaseName()),
        m_progress(setup, countedSlots, progressTotal) {}

  const QString& base() const { return m_base; }
  PieceProgress& progress() { return m_progress; }
  QString firstError() const {
    std::lock_guard lock(m_errorMutex);
    return m_firstError;
  }
  void fail(const QString& text) {
    {
      std::lock_guard lock(m_errorMutex);
      if (m_firstError.isEmpty()) m_firstError = text;
    }
    m_control.stop();
  }

  // Encodes piece `k` of `segments` (as planned) into a part that takes the
  // name `name` once whole, as the piece worker `worker` (whose hooked
  // pictures have a renderer of their own); what it wrote then, with the
  // worker's outcome.
  std::optional<WrittenPart> encodePiece(const std::vector<SegmentState>& segments, size_t k, const QString& name,
                                         size_t slot, int worker, TaskOutcome* encoded = nullptr) {
    const SegmentState& segment = segments[k];
    const int64_t expected = m_setup.whole.plan.expectedTotalMicros;
    const int64_t taskStart = std::max<int64_t>(0, m_setup.input.options.StartMicros);
    EncoderInput input = m_setup.input;
    TOutputOptions output = m_setup.output;
    PieceJob job;
    const int64_t quarter = quarterPicture(m_setup.input);
    job.seekMicros = std::max<int64_t>(0, segment.startMicros - segment.leadMicros - quarter);
    job.leadPictures = segment.leadPictures;
    if (k + 1 < segments.size()) {
      job.spanMicros = segments[k + 1].startMicros - quarter - job.seekMicros;
    } else if (expected > 0) {
      job.spanMicros = std::max<int64_t>(1, taskStart + expected - job.seekMicros);
    }
    job.bitsPerSecond = segment.bitsPerSecond;
    job.threads = m_setup.workers.threadsPerWorker;
    applyPiece(input, output, job);
    std::optional<TitlePieceWindow> window;
    if (!m_setup.titlePictures.empty()) {
      const int first = segment.firstPicture - segment.leadPictures;
      window = titlePieceWindow(m_setup.titlePictures, first, segment.firstPicture + segment.pictureCount, quarter);
      window->countStamped = m_setup.titleCountStamped;
      window->rateNum = m_setup.input.facts.rateNum;
      window->rateDen = m_setup.input.facts.rateDen;
      applyTitlePiece(input, output, *window);
    }
    const TitlePieceWindow* windowOf = window ? &*window : nullptr;
    if (segment.leadMicros > 0) {
      // Encoded with its lead under a part's name (cleaned if we die), then
      // copied without it under another, which takes the piece's name.
      const QString encodedName = QStringLiteral(".%1.ferrowind-part-%2.%3").arg(m_base, randomWord(), QString::fromLatin1(kPieceSuffix));
      const QString trimmed = QStringLiteral(".%1.ferrowind-part-%2.%3").arg(m_base, randomWord(), QString::fromLatin1(kPieceSuffix));
      if (!runPart(slot, input, output, encodedName, segment.durationMicros + segment.leadMicros,
                   segment.firstPicture - segment.leadPictures, worker, windowOf, encoded))
        return std::nullopt;
      const QDir dir(m_folder);
      QString error;
      const bool copied = dropLeadPictures(dir.filePath(encodedName), dir.filePath(trimmed), segment.leadMicros, &error);
      QFile::remove(dir.filePath(encodedName));
      if (!copied || !renameNoReplace(dir.filePath(trimmed), dir.filePath(name))) {
        QFile::remove(dir.filePath(trimmed));
        fail(copied ? QStringLiteral("Cannot name the part \"%1\".").arg(name) : error);
        return std::nullopt;
      }
    } else if (!runPart(slot, input, output, name, segment.durationMicros, segment.firstPicture, worker, windowOf,
                        encoded)) {
      return std::nullopt;
    }
    return describe(name);
  }

  // Encodes the task's whole sound into a part that takes the name `name`.
  std::optional<WrittenPart> encodeSound(const QString& name, size_t slot, TaskOutcome* encoded = nullptr) {
    EncoderInput input = m_setup.input;
    TOutputOptions output = m_setup.output;
    applySoundOnly(input, output);
    if (!runPart(slot, input, output, name, m_setup.whole.plan.expectedTotalMicros, 0, 0, nullptr, encoded))
      return std::nullopt;
    return describe(name);
  }

  // Joins the parts by stream copy into the task's part file, which takes
  // the task's name (or the next free one) as a whole run's output does.
  TaskOutcome join(const std::vector<SegmentState>& segments, const WrittenPart& sound) {
    const int64_t expected = m_setup.whole.plan.expectedTotalMicros;
    std::vector<JoinedPart> parts;
    for (const SegmentState& s : segments) parts.push_back({QDir(m_folder).filePath(s.part.fileName), s.durationMicros, 0});
    const QString listPath =
        QDir(m_folder).filePath(QStringLiteral(".%1.ferrowind-join-%2.ffconcat").arg(m_base, randomWord()));
    {
      QFile list(listPath);
      if (!list.open(QIODevice::WriteOnly | QIODevice::NewOnly) || list.write(concatListText(parts)) < 0) {
        if (m_setup.whole.part) m_setup.whole.part->remove();
        return failedWith(QStringLiteral("Cannot write \"%1\": %2").arg(listPath, list.errorString()), expected);
      }
    }
    TaskRunSetup join = m_setup.whole;
    join.plan.workers = {joinWorkerWords(listPath, m_setup.withSound ? QDir(m_folder).filePath(sound.fileName) : QString(),
                                         m_setup.output, m_setup.whole.workerOutputPath,
                                         !m_setup.output.ChapterMarks.empty())};
    join.plan.feeds = {m_setup.output.ChapterMarks.empty()
                           ? std::vector<WorkerFeed>{}
                           : std::vector<WorkerFeed>{WorkerFeed{{}, chapterMetadataText(m_setup.output.ChapterMarks, expected)}}};
    join.plan.hook = HookSide::None;
    join.report = nullptr;
    TaskOutcome outcome = runEncoderTask(join, m_control);
    QFile::remove(listPath);
    return outcome;
  }

 private:
  std::optional<WrittenPart> describe(const QString& name) {
    const auto written = describeWrittenPart(m_folder, name);
    if (!written) fail(QStringLiteral("The part \"%1\" cannot be read back.").arg(name));
    return written;
  }

  // One worker's run of a job writing a part that keeps the name `partName`.
  // Its hooked pictures are numbered from `firstPicture` for the piece worker
  // `worker`; a title's piece is fed the bytes of its window.
  bool runPart(size_t slot, const EncoderInput& input, const TOutputOptions& output, const QString& partName,
               int64_t length, int64_t firstPicture, int worker, const TitlePieceWindow* window,
               TaskOutcome* encoded) {
    const QString partPath = QDir(m_folder).filePath(partName);
    TaskRunSetup run;
    run.taskIndex = m_setup.whole.taskIndex;
    run.program = m_setup.whole.program;
    run.niceness = m_setup.whole.niceness;
    run.stallLimit = m_setup.whole.stallLimit;
    run.hook = m_setup.whole.hook;
    run.hookMutex = m_setup.whole.hookMutex;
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
    run.plan = planEncoderTask({input}, out, run.workerOutputPath, m_setup.services);
    if (!run.plan.errorText.isEmpty()) {
      run.part->remove();
      fail(run.plan.errorText);
      return false;
    }
    if (window) {
      for (std::vector<WorkerFeed>& feeds : run.plan.feeds)
        for (WorkerFeed& feed : feeds)
          if (feed.title) {
            feed.titleFromBytes = window->fromBytes;
            feed.titleToBytes = window->toBytes;
          }
    }
    run.report = [this, slot, length](const ProgressInfo& info) {
      m_progress.set(slot, std::min(info.PositionMicros, length), info.Fps, info.NotResponding);
    };
    const TaskOutcome outcome = runEncoderTask(run, m_control);
    if (encoded) *encoded = outcome;
    if (!outcome.finished) {
      if (outcome.failed) fail(outcome.errorText);
      return false;
    }
    return true;
  }

  const SegmentedTaskSetup& m_setup;
  TaskControl& m_control;
  const QString m_folder;
  const QString m_base;
  PieceProgress m_progress;
  mutable std::mutex m_errorMutex;
  QString m_firstError;
};

}  // namespace

void removeTaskParts(const QString& folder, const TaskState& task) {
  const QDir dir(folder);
  for (const SegmentState& segment : task.segments)
    if (!segment.part.fileName.isEmpty()) QFile::remove(dir.filePath(segment.part.fileName));
  if (!task.sound.fileName.isEmpty()) QFile::remove(dir.filePath(task.sound.fileName));
}

QString piecePartName(const QString& base, size_t piece, const QString& word) {
  return QStringLiteral(".%1.ferrowind-piece-%2-%3.%4").arg(base).arg(piece).arg(word, QString::fromLatin1(kPieceSuffix));
}

QString soundPartName(const QString& base, const QString& word) {
  return QStringLiteral(".%1.ferrowind-sound-%2.%3").arg(base, word, QString::fromLatin1(kSoundSuffix));
}

std::vector<SegmentState> segmentStatesOf(const SegmentedTaskSetup& setup) {
  std::vector<SegmentState> states;
  const std::vector<int64_t> rates =
      segmentBitRates(setup.output.Video.bitRate, setup.segments);
  for (size_t k = 0; k < setup.segments.size(); ++k) {
    const Segment& s = setup.segments[k];
    SegmentState segment;
    segment.firstPicture = s.firstPicture;
    segment.pictureCount = s.pictureCount;
    segment.startMicros = s.startMicros;
    segment.durationMicros = s.durationMicros;
    segment.bitsPerSecond = rates.empty() ? 0 : rates[k];
    // A lead only where the pictures before are there and evenly spaced.
    const int lead =
        k > 0 && setup.constantRate ? leadPicturesFor(setup.input.facts.rateNum, setup.input.facts.rateDen) : 0;
    if (lead > 0 && lead <= s.firstPicture) {
      segment.leadPictures = lead;
      segment.leadMicros =
          static_cast<int64_t>(lead) * setup.input.facts.rateDen * 1000000 / setup.input.facts.rateNum;
    }
    states.push_back(segment);
  }
  return states;
}

TaskOutcome runSegmentedTask(const SegmentedTaskSetup& setup, TaskControl& control) {
  const int64_t expected = setup.whole.plan.expectedTotalMicros;
  const QString folder = QFileInfo(setup.whole.finalPath).absolutePath();

  TaskState state = setup.journal ? setup.journal->task(setup.journalIndex) : TaskState{};
  state.outputName = QFileInfo(setup.whole.finalPath).fileName();
  if (state.segments.empty()) state.segments = segmentStatesOf(setup);
  std::mutex stateMutex;
  QString journalError;
  auto record = [&](const std::function<void(TaskState&)>& change) {
    std::lock_guard lock(stateMutex);
    change(state);
    if (setup.journal) setup.journal->update(setup.journalIndex, state, &journalError);
  };
  record([](TaskState&) {});

  // The spans as planned, which no worker changes.
  const std::vector<SegmentState> planned = state.segments;
  const size_t pieceCount = planned.size();
  CutTaskWork work(setup, control, pieceCount, expected);
  for (size_t k = 0; k < pieceCount; ++k)
    if (planned[k].done) work.progress().set(k, planned[k].durationMicros, 0, false);

  std::atomic<size_t> next{0};
  auto pieceWorker = [&](int worker) {
    for (;;) {
      if (control.stopped()) return;
      const size_t k = next++;
      if (k >= pieceCount) return;
      if (planned[k].done) continue;
      const auto written = work.encodePiece(planned, k, piecePartName(work.base(), k, randomWord()), k, worker);
      if (!written) return;
      record([&](TaskState& s) {
        s.segments[k].done = true;
        s.segments[k].part = *written;
      });
      work.progress().finished(k, planned[k].durationMicros);
    }
  };

  std::vector<std::thread> threads;
  const bool soundWanted = setup.withSound && !(state.soundDone && !state.sound.fileName.isEmpty());
  if (soundWanted) {
    threads.emplace_back([&] {
      const auto written = work.encodeSound(soundPartName(work.base(), randomWord()), pieceCount);
      if (!written) return;
      record([&](TaskState& s) {
        s.soundDone = true;
        s.sound = *written;
      });
    });
  }
  const int workers = std::clamp(setup.workers.workers, 1, static_cast<int>(std::max<size_t>(pieceCount, 1)));
  for (int w = 0; w < workers; ++w) threads.emplace_back(pieceWorker, w);
  for (std::thread& thread : threads) thread.join();

  const bool allDone = std::all_of(state.segments.begin(), state.segments.end(),
                                   [](const SegmentState& s) { return s.done; }) &&
                       (!setup.withSound || state.soundDone);
  if (!allDone || control.stopped()) {
    if (setup.whole.part) setup.whole.part->remove();
    const QString error = work.firstError();
    if (!error.isEmpty()) return failedWith(error, expected);
    TaskOutcome stopped;
    stopped.expectedMicros = expected;
    return stopped;
  }

  TaskOutcome outcome = work.join(state.segments, state.sound);
  if (outcome.finished) {
    const auto written = describeWrittenPart(QFileInfo(outcome.writtenPath).absolutePath(),
                                             QFileInfo(outcome.writtenPath).fileName());
    removeTaskParts(folder, state);
    record([&](TaskState& s) {
      s.finished = true;
      if (written) s.written = *written;
    });
    work.progress().finished(pieceCount, expected);
  }
  return outcome;
}

TaskOutcome runSegmentShare(const SegmentedTaskSetup& setup, const SegmentShare& share, TaskControl& control) {
  const int64_t expected = setup.whole.plan.expectedTotalMicros;
  const QString folder = QFileInfo(setup.whole.finalPath).absolutePath();
  if (share.kind == SegmentShare::Kind::Join) {
    QStringList missing;
    for (const SegmentState& segment : share.segments)
      if (!writtenPartIntact(folder, segment.part)) missing << segment.part.fileName;
    if (share.withSound && !writtenPartIntact(folder, share.sound)) missing << share.sound.fileName;
    if (!missing.isEmpty()) {
      if (setup.whole.part) setup.whole.part->remove();
      return failedWith(QStringLiteral("The parts to join are missing or changed in \"%1\": %2.")
                            .arg(folder, missing.join(QStringLiteral(", "))),
                        expected);
    }
    CutTaskWork work(setup, control, 1, expected);
    return work.join(share.segments, share.sound);
  }

  // A piece or the sound: its part is the share's output; the task's own
  // part file is not written.
  if (setup.whole.part) setup.whole.part->remove();
  const bool piece = share.kind == SegmentShare::Kind::Piece;
  if (piece && (share.piece < 0 || share.piece >= static_cast<int>(share.segments.size()))) {
    return failedWith(QStringLiteral("The task has no piece %1.").arg(share.piece + 1), expected);
  }
  const int64_t length = piece ? share.segments[size_t(share.piece)].durationMicros : expected;
  CutTaskWork work(setup, control, 1, length);
  TaskOutcome encoded;
  const auto written = piece ? work.encodePiece(share.segments, size_t(share.piece), share.partName, 0, 0, &encoded)
                             : work.encodeSound(share.partName, 0, &encoded);
  if (!written) {
    const QString error = work.firstError();
    if (!error.isEmpty()) return failedWith(error, length);
    TaskOutcome stopped;
    stopped.expectedMicros = length;
    return stopped;
  }
  work.progress().finished(0, length);
  TaskOutcome outcome;
  outcome.finished = true;
  outcome.writtenPath = QDir(folder).filePath(written->fileName);
  outcome.writtenMicros = encoded.writtenMicros;
  outcome.expectedMicros = encoded.expectedMicros;
  return outcome;
}

}  // namespace ferrowind
