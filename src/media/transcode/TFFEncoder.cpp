/*
 * Runs a list of encoding tasks, a limited number at once, each on a thread of its own that
 * encodes the task whole or in pieces. The list is filled while idle; StartTask launches the first
 * tasks, and as one ends taskEnded joins its thread and launches the next. Threads work on copies
 * and post progress and endings to this object's event loop, so the task list and the running list
 * are changed outside them. m_generation numbers the runs: a posted call that carries an older
 * number is dropped.
 */
#include "media/transcode/TFFEncoder.h"

#include "conversion/OutputName.h"

#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DvdTitleStream.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/EncoderTaskRun.h"
#include "media/transcode/EncoderWorker.h"
#include "media/transcode/PartFile.h"
#include "media/transcode/SegmentedTaskRun.h"
#include "media/transcode/SourcePictureScan.h"
#include "mediatext/OptionWords.h"
#include "media/probe/TFFDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <thread>

namespace ferrowind {

struct TFFEncoder::Task {
  std::vector<EncoderInput> inputs;
  TOutputOptions output;
  bool hasOutput = false;
  int64_t plannedMicros = 0;  // how long the output runs, as its plan says; 0 before its output is set
  // While this is negative, launch uses the task's own index as the entry.
  int journalEntry = -1;
};

// A launched task, kept until its thread has been joined; destroying a std::thread that is still
// joinable ends the process.
struct TFFEncoder::Running {
  int index = 0;
  // Control and outcome are shared with the thread, which holds its own references to both.
  std::shared_ptr<TaskControl> control = std::make_shared<TaskControl>();
  std::shared_ptr<TaskOutcome> outcome = std::make_shared<TaskOutcome>();
  std::thread thread;
};

namespace {

TerminateInfo infoOf(int index, const TaskOutcome& outcome) {
  return TerminateInfo{index,           outcome.finished,      outcome.failed, outcome.errorText,
                       outcome.writtenMicros, outcome.expectedMicros};
}

// Fills `result` with the input's options and the facts the planner needs. Facts already known are
// reused only while the source's identity matches the one they were taken with; otherwise the
// source is opened and read again. On failure `errorText` is set and false returned.
bool probeInput(const TInputOptions& input, const std::optional<KnownInput>& known, EncoderInput* result,
                QString* errorText) {
  QString urlError;
  // An input that cannot be named to a worker is refused before anything is opened.
  if (workerInputUrl(input, &urlError).isEmpty()) {
    *errorText = urlError;
    return false;
  }
  result->options = input;
  const std::optional<DvdInput>& dvd = input.DvdTitle;
  const std::optional<FileIdentity> identity = dvd ? dvdSourceIdentity(dvd->source) : fileIdentityOf(input.FileName);
  if (known && identity == known->identity) {
    result->facts = encoderInputFacts(known->facts, input);
  } else {
    TFFDecoder decoder;
    if (!(dvd ? decoder.open(*dvd) : decoder.open(input.FileName))) {
      *errorText = QStringLiteral("Cannot open \"%1\": %2").arg(input.FileName, decoder.lastError());
      return false;
    }
    result->facts = encoderInputFacts(sourceFactsOf(decoder.facts()), input);
  }
  // A DVD title's sound reaches the worker down-mixed to the channels chosen.
  if (dvd && dvd->audioChannels > 0 && result->facts.channels > dvd->audioChannels) {
    // Only ever lowers the count: six channels with two chosen become two, while two with six
    // chosen stay two.
    result->facts.channels = dvd->audioChannels;
  }
  return true;
}

// Tasks shorter than this run whole even where parallel workers would pay:
// the costs of a cut (the scan, the leads, the join) outweigh the gain.
constexpr int64_t kShortestParallelTaskMicros = 30 * 1000000LL;

// The pieces of a task when it may be cut and cutting pays: with more than
// one worker, or with a journal that keeps the finished ones. None otherwise,
// and the task runs whole.
std::optional<SegmentedTaskSetup> segmentedSetupOf(const std::vector<EncoderInput>& inputs,
                                                   const TOutputOptions& output, const TaskRunSetup& whole,
                                                   const SegmentingSettings& settings, int tasksAtOnce,
                                                   int journalEntry) {
  // The cheap refusals come first, since the scan further down reads through the source's packets.
  // Each refusal returns nullopt, which is no error: the caller then runs the task whole.
  if (!settings.enabled || inputs.size() != 1 || output.Join) return std::nullopt;
  const EncoderInput& input = inputs.front();
  if (!whole.plan.errorText.isEmpty()) return std::nullopt;
  const std::optional<DvdInput>& title = input.options.DvdTitle;
  const int64_t start = std::max<int64_t>(0, input.options.StartMicros);
  // A title's pieces are found by its clock from its first picture on; a burnt
  // subtitle's pictures may start before a piece's bytes do.
  if (title && (start > 0 || title->subtitleId > 0)) return std::nullopt;
  // The pieces carry the picture alone and the sound worker the default sound:
  // chosen tracks and a burnt subtitle are kept only by a whole run.
  if (output.TracksChosen || output.Burn.subtitleOrdinal >= 0) return std::nullopt;
  SegmentableTask task;
  task.videoEncoder = output.Video.codec;
  task.container = QFileInfo(output.FileName).suffix();
  // Two passes come only from words a user adds.
  task.twoPass = splitOptionWords(output.Options).contains(QStringLiteral("-pass"));
  task.hasVideo = input.facts.hasVideo && !output.Video.none;
  // A title's pieces are fed from a key picture's bytes on.
  task.seeksLandOnKeyPictures = title || !input.facts.seekLandsAnywhere;
  task.durationMicros = whole.plan.expectedTotalMicros;
  // Pieces join picture for picture only when the output keeps the source's rate.
  const QString& rate = output.Video.frameRate;
  // With no rate asked for, or the source's rate unknown, there is nothing to compare and the task
  // may still be cut.
  if (!rate.isEmpty() && input.facts.rateNum > 0 && input.facts.rateDen > 0) {
    // The tolerance lets a rounded rate match an exact one: "29.97" against 30000/1001 differs by
    // about 0.00003 and passes, while "30" differs by about 0.03 and makes the task run whole. The
    // floor of 1 on the denominator avoids a division by zero.
    const double source = static_cast<double>(input.facts.rateNum) / input.facts.rateDen;
    // "29.97", or an exact fraction "30000/1001".
    const double wanted = rate.contains(QLatin1Char('/'))
                              ? rate.section(QLatin1Char('/'), 0, 0).toDouble() /
                                    std::max(1.0, rate.section(QLatin1Char('/'), 1, 1).toDouble())
                              : rate.toDouble();
    if (std::abs(wanted - source) > 0.01) return std::nullopt;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  const int processors =
      settings.processors > 0 ? settings.processors : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // The worker count is reckoned from the taller of source and output picture.
  const int height = std::max(input.facts.height, output.Video.frame.height);
  SegmentRules rules = settings.rules;
  if (task.durationMicros < rules.thresholdMicros) {
    // Shorter than the threshold: cut only where parallel workers pay, into
    // about four pieces.
    const int workers = autoSegmentWorkers(task.videoEncoder, height, processors, tasksAtOnce, 4).workers;
    // A journal alone does not get a short task cut: it needs at least two workers and 30 s of
    // length.
    if (workers < 2 || task.durationMicros < kShortestParallelTaskMicros) return std::nullopt;
    // The rules are made anew for this length, and they carry the 30 s limit in place of the
    // threshold the task has just missed.
    rules = segmentRulesFor(task.durationMicros);
    rules.thresholdMicros = kShortestParallelTaskMicros;
  }
  if (!whyNotSegmented(task, rules).isEmpty()) return std::nullopt;
  int64_t end = 0;
  QString error;
  std::vector<TitlePicture> titlePictures;
  bool titleCountStamped = false;
  std::optional<std::vector<SourcePicture>> pictures;
  if (title) {
    auto scanned = scanTitlePictures(*title, &titleCountStamped, &error);
    // A title that cannot be cut by its clock is no failure of the task; the scan's error text is
    // dropped and the title runs whole.
    if (!scanned) return std::nullopt;
    titlePictures = std::move(*scanned);
    pictures = titleSourcePictures(titlePictures, whole.plan.expectedTotalMicros, &end);
    // Drops the pictures beyond the planned length. titleSourcePictures keeps the order and stops
    // at the span, so after this both lists match index for index.
    titlePictures.resize(pictures->size());
  } else {
    pictures = scanSourcePictures(input.options.FileName, start, whole.plan.expectedTotalMicros, &end, &error);
  }
  if (!pictures || pictures->empty()) return std::nullopt;
  SegmentedTaskSetup setup;
  setup.segments = planSegments(*pictures, end, rules);
  // A single piece would be a whole run with the added cost of a join.
  if (setup.segments.size() < 2) return std::nullopt;
  // Reckoned again with the real number of pieces; the figure of 4 above was only an estimate.
  setup.workers = autoSegmentWorkers(task.videoEncoder, height, processors, tasksAtOnce,
                                     static_cast<int>(setup.segments.size()));
  // One worker gains no time, so the cut is then worth making only to keep finished pieces in a
  // journal.
  if (setup.workers.workers < 2 && !settings.journal) return std::nullopt;
  setup.whole = whole;
  setup.input = input;
  setup.output = output;
  // The pieces call the hook the whole plan calls (none without a handler).
  setup.output.VideoInputHook = whole.plan.hook == HookSide::Input;
  setup.output.VideoOutputHook = whole.plan.hook == HookSide::Output;
  setup.services = libavPlanServices();
  // Each gap is compared with the first, allowing 1 ms for timestamps rounded to milliseconds:
  // gaps of 33000 and 34000 count as even, 33000 and 35000 do not. With two pictures or fewer
  // there is nothing to compare and the rate counts as constant.
  setup.constantRate = true;
  for (size_t k = 2; k < pictures->size() && setup.constantRate; ++k) {
    const int64_t gap = (*pictures)[k].timeMicros - (*pictures)[k - 1].timeMicros;
    const int64_t first = (*pictures)[1].timeMicros - (*pictures)[0].timeMicros;
    setup.constantRate = std::llabs(gap - first) <= 1000;
  }
  setup.titlePictures = std::move(titlePictures);
  setup.titleCountStamped = titleCountStamped;
  setup.withSound = input.facts.hasAudio && !output.Audio.none;
  setup.journal = settings.journal;
  setup.journalIndex = journalEntry;
  return setup;
}

}  // namespace

TFFEncoder::TFFEncoder(QObject* parent, std::chrono::milliseconds stallLimit)
    : QObject(parent), m_stallLimit(stallLimit) {
  // Registered so that these types can travel through queued signal connections.
  qRegisterMetaType<ferrowind::ProgressInfo>();
  qRegisterMetaType<ferrowind::TerminateInfo>();
}

// All tasks are told to stop before the first is joined, so they wind down together. The joins are
// needed because the threads hold `this` and pointers to its hook mutexes. No end events are
// emitted here.
TFFEncoder::~TFFEncoder() {
  ++m_generation;
  for (auto& running : m_running) running->control->stop();
  for (auto& running : m_running) running->thread.join();
}

// Returns true when the call must be refused. Running tasks are known by their index in m_tasks,
// so the list must not be emptied, shifted or given new outputs during a run.
bool TFFEncoder::refuseWhileWorking(const char* operation) {
  if (!m_working) return false;
  m_lastError = QStringLiteral("Cannot %1 while working.").arg(QLatin1String(operation));
  return true;
}

bool TFFEncoder::validTask(int task) {
  if (task >= 0 && task < static_cast<int>(m_tasks.size())) return true;
  m_lastError = QStringLiteral("There is no task %1.").arg(task);
  return false;
}

bool TFFEncoder::ClearTasks() {
  if (refuseWhileWorking("clear tasks")) return false;
  m_tasks.clear();
  return true;
}

// Returns the new task's index, or -1 with LastError set. The input is probed before the list is
// touched, so a failed call adds nothing.
int TFFEncoder::AddTask(const TInputOptions& input, const std::optional<KnownInput>& known) {
  if (refuseWhileWorking("add task")) return -1;
  Task task;
  EncoderInput probed;
  if (!probeInput(input, known, &probed, &m_lastError)) return -1;
  task.inputs.push_back(probed);
  m_tasks.push_back(std::move(task));
  return static_cast<int>(m_tasks.size()) - 1;
}

int TFFEncoder::AddInput(int task, const TInputOptions& input, const std::optional<KnownInput>& known) {
  if (refuseWhileWorking("add input")) return -1;
  if (!validTask(task)) return -1;
  EncoderInput probed;
  if (!probeInput(input, known, &probed, &m_lastError)) return -1;
  Task& added = m_tasks[task];
  added.inputs.push_back(probed);
  // One more input changes the planned length, which SetOutput worked out from the inputs it had
  // then.
  if (added.hasOutput) added.plannedMicros = plannedLengthMicros(added.inputs, added.output);
  return static_cast<int>(added.inputs.size()) - 1;
}

// Returns 0, or -1 with LastError set. Checks come before the assignment, so a refused output
// leaves the task's earlier one in place.
int TFFEncoder::SetOutput(int task, const TOutputOptions& output) {
  if (refuseWhileWorking("set output")) return -1;
  if (!validTask(task)) return -1;
  if (output.FileName.trimmed().isEmpty()) {
    m_lastError = QStringLiteral("The output file name is empty.");
    return -1;
  }
  const QString refused = checkOutput(output);
  if (!refused.isEmpty()) {
    m_lastError = refused;
    return -1;
  }
  const QFileInfo info(output.FileName);
  if (!info.absoluteDir().exists()) {
    m_lastError = QStringLiteral("The output folder \"%1\" does not exist.").arg(info.absolutePath());
    return -1;
  }
  if (output.VideoInputHook && output.VideoOutputHook) {
    m_lastError = QStringLiteral("A task hooks its pictures either before or after scaling, not both.");
    return -1;
  }
  m_tasks[task].output = output;
  m_tasks[task].hasOutput = true;
  m_tasks[task].plannedMicros = plannedLengthMicros(m_tasks[task].inputs, output);
  return 0;
}

// The tasks behind the removed one move down by one: after removing task 1, the former task 2
// answers to index 1.
bool TFFEncoder::RemoveTask(int task) {
  if (refuseWhileWorking("remove task")) return false;
  if (!validTask(task)) return false;
  m_tasks.erase(m_tasks.begin() + task);
  return true;
}

int TFFEncoder::TaskCount() const { return static_cast<int>(m_tasks.size()); }

// An index out of range gives default options and leaves LastError as it was.
TOutputOptions TFFEncoder::TaskOutput(int task) const {
  if (task < 0 || task >= static_cast<int>(m_tasks.size())) return {};
  return m_tasks[task].output;
}

int64_t TFFEncoder::TaskPlannedMicros(int task) const {
  if (task < 0 || task >= static_cast<int>(m_tasks.size())) return 0;
  return m_tasks[task].plannedMicros;
}

QString TFFEncoder::LastError() const { return m_lastError; }

void TFFEncoder::SetThreadPriority(ThreadPriority priority) { m_priority = priority; }

bool TFFEncoder::IsWorking() const { return m_working; }

// A task may have several worker processes at a time, so the list can be longer than the number of
// running tasks.
QList<int64_t> TFFEncoder::WorkerProcessIds() const {
  QList<int64_t> ids;
  for (const auto& running : m_running) {
    for (int64_t id : running->control->processIds()) ids << id;
  }
  return ids;
}

void TFFEncoder::SetSegmenting(const SegmentingSettings& settings) { m_segmenting = settings; }

// Ignores an index out of range. The entry is read when the task is launched, so a later change
// does not reach a task already running.
void TFFEncoder::SetJournalEntry(int task, int entry) {
  if (task >= 0 && task < static_cast<int>(m_tasks.size())) m_tasks[task].journalEntry = entry;
}

void TFFEncoder::StartTask(int n) {
  if (refuseWhileWorking("start task")) return;
  if (m_tasks.empty()) return;
  QStringList folders;
  for (const Task& task : m_tasks) {
    const QString folder = QFileInfo(task.output.FileName).absolutePath();
    if (task.hasOutput && !folders.contains(folder)) folders << folder;
  }
  // Must come before launchMore: the new run has not created its own part files yet, so only
  // leftovers can be found.
  for (const QString& folder : folders) removeAbandonedParts(folder);
  ++m_generation;
  m_working = true;
  // A limit of 0 or less still runs one task at a time.
  m_limit = std::max(1, n);
  m_next = 0;
  launchMore();
}

// Fills the free places in task order. With five tasks and a limit of 2, tasks 0 and 1 start at
// once, and each ending makes room for the next one.
void TFFEncoder::launchMore() {
  while (m_working && static_cast<int>(m_running.size()) < m_limit && m_next < static_cast<int>(m_tasks.size())) {
    launch(m_next++);
  }
}

// Prepares a task and starts its thread. A missing output or a part file that cannot be created is
// written into the plan's error text and the thread starts all the same, so such a task ends
// through taskEnded like the others.
void TFFEncoder::launch(int index) {
  Task& task = m_tasks[index];
  // A file may have taken the name since the options were built; the worker
  // never replaces one, so the task takes the next free name instead.
  if (task.hasOutput && !task.output.NameSuffix.isEmpty() && QFileInfo::exists(task.output.FileName)) {
    task.output.FileName = freeOutputName(task.output.NameFolder, task.output.NameBase, task.output.NameSuffix);
  }
  auto running = std::make_unique<Running>();
  running->index = index;
  TaskRunSetup setup;
  setup.taskIndex = index;
  setup.program = workerProgramPath();
  setup.niceness = nicenessFor(m_priority);
  setup.stallLimit = m_stallLimit;
  setup.part = std::make_shared<PartFile>();
  QString partError;
  if (!task.hasOutput) {
    setup.plan.errorText = QStringLiteral("No output is set for this task.");
  } else if (!setup.part->create(QFileInfo(task.output.FileName).absoluteFilePath(), &partError)) {
    setup.plan.errorText = partError;
  } else {
    setup.finalPath = QFileInfo(task.output.FileName).absoluteFilePath();
    setup.workerOutputPath = setup.part->path();
    setup.nameFolder = task.output.NameFolder;
    setup.nameBase = task.output.NameBase;
    setup.nameSuffix = task.output.NameSuffix;
    TOutputOptions output = task.output;
    // Without a hook to call, the frames need not leave the worker.
    if (!OnVideoInputHook) output.VideoInputHook = false;
    if (!OnVideoOutputHook) output.VideoOutputHook = false;
    setup.plan = planEncoderTask(task.inputs, output, setup.workerOutputPath, libavPlanServices());
    // The plan's own length replaces the estimate made when the output was set.
    task.plannedMicros = setup.plan.expectedTotalMicros;
    if (setup.plan.hook == HookSide::Input) {
      setup.hook = OnVideoInputHook;
      // Tasks hooked on the same side share one handler, so they are all given the same mutex.
      setup.hookMutex = &m_inputHookMutex;
    } else if (setup.plan.hook == HookSide::Output) {
      setup.hook = OnVideoOutputHook;
      setup.hookMutex = &m_outputHookMutex;
    }
  }
  const unsigned generation = m_generation;
  // Passes progress on to this object's thread. The number is compared there, when the call is
  // delivered, so a report still queued when its run ended is not emitted.
  setup.report = [this, generation](const ProgressInfo& info) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, info] {
          if (generation == m_generation && m_working) emit OnProgress(info);
        },
        Qt::QueuedConnection);
  };
  // What the thread needs is copied or shared into the lambda, so it does not read m_tasks, which
  // may change while it runs.
  running->thread = std::thread([this, generation, index, setup = std::move(setup), control = running->control,
                                 outcome = running->outcome, inputs = task.inputs, output = task.output,
                                 segmenting = m_segmenting, atOnce = m_limit,
                                 entry = task.journalEntry >= 0 ? task.journalEntry : index] {
    // The source's packets are read here, off the main thread, when the task may be cut.
    const auto segmented = segmentedSetupOf(inputs, output, setup, segmenting, atOnce, entry);
    *outcome = segmented ? runSegmentedTask(*segmented, *control) : runEncoderTask(setup, *control);
    // Posted after the outcome is written; taskEnded joins the thread before reading it.
    QMetaObject::invokeMethod(
        this, [this, generation, index] { taskEnded(generation, index); }, Qt::QueuedConnection);
  });
  // Adding the entry after the thread has started is in time: taskEnded is queued to this object's
  // thread and cannot run before launch returns.
  m_running.push_back(std::move(running));
}

void TFFEncoder::taskEnded(unsigned generation, int index) {
  // After a stop this ending is stale, since StopAll has already joined the thread and collected
  // its outcome.
  if (generation != m_generation) return;
  const auto found = std::find_if(m_running.begin(), m_running.end(),
                                  [index](const auto& running) { return running->index == index; });
  if (found == m_running.end()) return;
  (*found)->thread.join();
  // Another run may have taken the name meanwhile; the output got the next.
  if (!(*found)->outcome->writtenPath.isEmpty()) m_tasks[size_t(index)].output.FileName = (*found)->outcome->writtenPath;
  // Copied out first, because the erase destroys the entry `found` points to.
  const TerminateInfo info = infoOf(index, *(*found)->outcome);
  m_running.erase(found);
  // The free place is filled before the signal goes out, so a handler that calls StopAll also
  // stops the task just launched.
  launchMore();
  emit OnTerminate(info);
  if (generation != m_generation) return;  // stopped or restarted from the handler
  if (m_running.empty() && m_next >= static_cast<int>(m_tasks.size())) finishRun();
}

void TFFEncoder::finishRun() {
  // Cleared before the signal, so a handler of runEnded can change the list or start a new run.
  // The new number drops progress reports still on their way.
  m_working = false;
  ++m_generation;
  emit runEnded();
}

// Blocks until the running threads have ended, then reports every task whose end has not been
// emitted yet. That includes one that finished by itself but whose taskEnded call was still
// queued; the new number makes that call do nothing, so its end is not reported twice.
void TFFEncoder::StopAll() {
  if (!m_working) return;
  const unsigned generation = ++m_generation;
  for (auto& running : m_running) running->control->stop();
  std::vector<TerminateInfo> ended;
  for (auto& running : m_running) {
    running->thread.join();
    if (!running->outcome->writtenPath.isEmpty()) m_tasks[size_t(running->index)].output.FileName = running->outcome->writtenPath;
    ended.push_back(infoOf(running->index, *running->outcome));
  }
  m_running.clear();
  // Tasks never launched get an end event too, marked neither finished nor failed. With five
  // tasks, task 0 done and 1 and 2 running, the loop above collects 1 and 2 and this one adds 3
  // and 4.
  for (int index = m_next; index < static_cast<int>(m_tasks.size()); ++index) {
    ended.push_back(TerminateInfo{index, false, false, QStringLiteral("Stopped.")});
  }
  std::sort(ended.begin(), ended.end(),
            [](const TerminateInfo& a, const TerminateInfo& b) { return a.TaskIndex < b.TaskIndex; });
  m_next = static_cast<int>(m_tasks.size());
  // The object is idle as soon as this returns, before the end events are delivered, so the caller
  // may edit the list at once.
  m_working = false;
  // The end events reach the handlers from the event loop, after the caller
  // of the stop has finished its own work.
  QMetaObject::invokeMethod(
      this,
      [this, generation, ended] {
        // If a new run was started before this is delivered, the old run's end events are dropped,
        // so its indexes are not mistaken for the new run's.
        if (generation != m_generation) return;
        for (const TerminateInfo& info : ended) emit OnTerminate(info);
        emit runEnded();
      },
      Qt::QueuedConnection);
}

}  // namespace ferrowind
