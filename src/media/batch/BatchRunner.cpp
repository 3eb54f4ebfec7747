/*
 * Turns the checked rows of a list into encoder tasks, runs several at once and writes progress
 * and outcome back into the rows. `start` has `queueTasks` open the titles, consult the old
 * journal, add the tasks and write the new journal, and only then starts the encoder. From there
 * the encoder's signals drive the rows, a one-second timer refreshes times and texts, and the
 * picture hooks apply the effects. Effects, paces and journal entries are found by task number, so
 * they must be added in step with the encoder's tasks. Rows left out have no task and merged rows
 * share one, so `m_state` translates between the two numbers.
 */
#include "media/batch/BatchRunner.h"

#include "conversion/FrameGeometry.h"
#include "conversion/StoredPictureWork.h"
#include "conversion/UnfinishedBatch.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "dvdtitles/DvdTitleTracks.h"
#include "media/probe/OldFilmClip.h"
#include "media/dvd/DvdTitleStream.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/TFFEncoder.h"

#include "sources/ItemJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <unistd.h>

#include <algorithm>
#include <map>

namespace ferrowind {

QString outputFolderRefusal(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return QStringLiteral("does not exist");
  // Making a file in a folder takes the right to enter it as well as to write to it, so both are
  // asked for.
  if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) return QStringLiteral("is not writable");
  return {};
}

namespace {

// Handed to each effect renderer as the way to get a clip. A clip that does not open gives null
// rather than an object in a failed state.
std::unique_ptr<OldFilmFrameSource> openOldFilmClip() {
  auto clip = std::make_unique<OldFilmClip>();
  if (!clip->open(OldFilmClip::defaultPath())) return nullptr;
  return clip;
}

}  // namespace

// The settings are taken when the task is queued; `renderHook` works from them and does not go
// back to the row.
BatchRunner::TaskEffects::TaskEffects(const TDVDItem& item) : settings(effectSettingsOf(item)) {}

void BatchRunner::addTaskEffects(const TDVDItem& item) {
  m_effectsByTask.push_back(std::make_unique<TaskEffects>(item));
}

std::optional<KnownInput> knownInputOf(const TDVDItem& item) { return item.SourceProbe; }

bool isDvdTitleItem(const TDVDItem& item) { return item.TitleNumber > 0; }

// Settles which input a disc title is converted from. It reuses what an earlier load found when
// that still applies, and otherwise opens the title. When opening fails the result is still
// returned, with `known` empty, and the row carries the input last tried.
std::optional<OpenedTitle> openTitleInput(TDVDItem& item, QStringList* notes) {
  if (item.TitleInfo.ChapterCount < 1) return std::nullopt;
  OpenedTitle result;
  // Taken before the title is read, so that facts from a disc changed meanwhile are tied to the
  // older identity and will not match.
  const std::optional<FileIdentity> disc = dvdSourceIdentity(item.DvdSource);
  std::vector<int> streamIds;
  // What the load found holds while the disc is as it was and the choices
  // differ only in what the worker does.
  if (const auto& load = item.TitleLoad; load && disc && load->known.identity == *disc) {
    // The choices are the row's present ones, but the chapter range is the one the load settled
    // on, so both inputs are compared over the same span.
    DvdInput choices = dvdInputOf(item, item.DvdSource, load->input.fromChapter);
    choices.toChapter = load->input.toChapter;
    if (sharesTitleFacts(choices, load->input)) {
      result.input = choices;
      result.known = load->known;
      result.fromLoad = true;
      streamIds = load->streamIds;
    }
  }
  if (!result.fromLoad) {
    std::optional<SourceFacts> facts;
    // The callback may run for more than one input, so it notes the input at each try. A try
    // counts as good when the title opens and one picture decodes; facts and stream ids are filled
    // in just then.
    const std::optional<DvdInput> opened = openWithChapterRetry(item, item.DvdSource, [&](const DvdInput& input) {
      result.input = input;
      TFFDecoder decoder;
      if (!decoder.open(input) || !decoder.decodeNextPicture()) return false;
      facts = sourceFactsOf(decoder.facts());
      streamIds = decoder.facts().titleStreamIds;
      return true;
    });
    if (opened && facts && disc) result.known = KnownInput{*disc, *facts};
  }
  // A chosen stream the title turns out not to carry is left out, not fatal.
  if (result.known) result.input = withoutAbsentStreams(result.input, item.TitleInfo, streamIds, notes);
  result.streamIds = streamIds;
  item.OpenedTitle = result.input;
  // The path now names the exact input, streams and chapters as settled, so code reading
  // `SourcePath` after this sees the opened title.
  item.SourcePath = dvdInputText(result.input);
  return result;
}

// The encoder is borrowed, not owned. Its signals and both picture hooks are tied to this object
// here, and the destructor must undo them.
BatchRunner::BatchRunner(ItemList& items, TFFEncoder& encoder, const EncoderLookup& lookup, QObject* parent)
    : QObject(parent), m_items(items), m_encoder(encoder), m_lookup(lookup) {
  // One second, matching the 1000000 microseconds that each tick adds to the elapsed times.
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &BatchRunner::Timer1Timer);
  connect(&m_encoder, &TFFEncoder::OnProgress, this, &BatchRunner::onProgress);
  connect(&m_encoder, &TFFEncoder::OnTerminate, this, &BatchRunner::onTerminate);
  connect(&m_encoder, &TFFEncoder::runEnded, this, &BatchRunner::onRunEnded);
  m_encoder.OnVideoInputHook = [this](HookInfo& hook) { renderHook(hook); };
  m_encoder.OnVideoOutputHook = [this](HookInfo& hook) { renderHook(hook); };
}

BatchRunner::~BatchRunner() {
  // Signals are cut off first, so that stopping the encoder does not call back into an object
  // being destroyed. The hooks hold `this` and are cleared before the encoder is left to its
  // owner.
  disconnect(&m_encoder, nullptr, this, nullptr);
  if (m_encoder.IsWorking()) m_encoder.StopAll();
  m_encoder.OnVideoInputHook = nullptr;
  m_encoder.OnVideoOutputHook = nullptr;
}

// Adds to the settings what a merge takes from its rows. The first checked row sets frame and
// rate, while one row that needs eight-bit output is enough to ask it of the whole file.
BuildContext withMergeLead(const BuildContext& context, const ItemList& items) {
  BuildContext result = context;
  if (!context.Merge) return result;
  bool first = true;
  for (const auto& item : items) {
    if (!item->Checked) continue;
    result.MergeEightBit = result.MergeEightBit || needsEightBitOutput(item->SourcePicture);
    if (!first) continue;
    first = false;
    const FrameSize picture{item->SourceWidth, item->SourceHeight};
    result.MergeFirstFrame =
        squarePixelFrame(picture, displayAspect(item->TitleInfo.AspectCode, item->SourceAspectText, picture));
    result.MergeFirstFrameRate = item->SourceFrameRate;
  }
  return result;
}

// Plans the tracks of a joined file over all checked rows. The sources are listed in row order,
// and `queueTasks` walks the plan's inputs in that same order.
MergedTrackPlan mergedTracksOf(const ItemList& items, const std::vector<std::optional<OpenedTitle>>& opened) {
  const TDVDItem* first = nullptr;
  const TDVDItem* last = nullptr;
  std::vector<MergeSource> sources;
  for (int row = 0; row < items.count(); ++row) {
    const TDVDItem* item = items.at(row);
    if (!item->Checked) continue;
    if (!first) first = item;
    last = item;
    const QString name = isDvdTitleItem(*item) ? QStringLiteral("Title %1").arg(item->TitleNumber)
                                               : QFileInfo(item->SourcePath).fileName();
    MergeSource source{name, itemSourceTracks(*item), isDvdTitleItem(*item), {}};
    if (source.dvdTitle && size_t(row) < opened.size() && opened[size_t(row)]) {
      // Only an opened title can say which streams it carries; otherwise the list stays empty.
      source.carriedStreams = opened[size_t(row)]->streamIds;
    }
    sources.push_back(std::move(source));
  }
  if (!first) return {};
  // The joined output is named and made by the last row's options.
  return planMergedTracks(*first, sources, last->Extension, true);
}

// Prepares a run without starting it, and returns the rows whose output an earlier run had already
// finished. These get no task, so the caller reports them itself.
std::vector<int> BatchRunner::queueTasks(const BuildContext& context, const RunSettings& settings) {
  m_settings = settings;
  m_state.reset();
  m_effectsByTask.clear();
  m_encoder.ClearTasks();

  int lastChecked = -1;
  // One place for every row, unchecked ones too, so that the row number is the index.
  m_openedTitles.assign(size_t(m_items.count()), std::nullopt);
  for (int row = 0; row < m_items.count(); ++row) {
    TDVDItem& item = *m_items.at(row);
    if (!item.Checked) continue;
    lastChecked = row;
    if (!isDvdTitleItem(item)) continue;
    QStringList notes;
    // All titles are opened before the main loop because the merged track plan needs every row's
    // streams at once.
    m_openedTitles[size_t(row)] = openTitleInput(item, &notes);
    for (const QString& note : notes) emit notice(note);
  }
  m_resumedOutputs.clear();
  // Runs that share their output folder with others at once keep no journal:
  // each would take the other's for the leftovers of a batch.
  m_journal.forget();
  if (settings.segmenting && settings.keepJournal) {
    // When nothing can be resumed the run goes on: `recorded` then finds no old state and every
    // row is converted from the start.
    QStringList notes;
    QString error;
    // The notes name changed sources, which their rows tell below.
    if (!m_journal.open(context.OutputFolder, settings.resume, &notes, &error)) {
      emit notice(error + QStringLiteral("; converting anew"));
    }
  }
  m_anewRows.clear();
  std::vector<TaskState> journalTasks;
  std::vector<TaskState> finishedBefore;
  std::vector<int> finishedRows;
  std::map<QString, int> occurrences;
  const MergedTrackPlan merged = context.Merge ? mergedTracksOf(m_items, m_openedTitles) : MergedTrackPlan{};
  if (merged.chosen) {
    for (const QString& note : merged.notes) emit notice(note);
  }
  size_t mergedInput = 0;
  ThreadDemand demand;
  for (int row = 0; row < m_items.count(); ++row) {
    TDVDItem& item = *m_items.at(row);
    // Unchecked rows are cleared too, so that nothing from the last run stays on show.
    item.PositionMicros = item.TotalMicros = item.ElapsedMicros = 0;
    item.ProgressPercent = 0;
    item.ProgressText.clear();
    item.WrittenFile.clear();
    if (!item.Checked) continue;
    if (m_journal.changedSources().contains(item.SourcePath)) {
      // Remembered by row, because the text set here is replaced while the task runs and has to be
      // put back at its end.
      m_anewRows.push_back(row);
      item.ProgressText = QString::fromLatin1(kConvertedAnewText);
      emit sourceChanged(row, sourceChangedText(item.SourcePath));
    }
    normaliseForConversion(item);
    TOutputOptions output = buildOutputOptions(item, context, m_lookup, demand);
    TInputOptions input = inputOfRow(row);
    if (merged.chosen) {
      // The merge's tracks, planned over every input, stand for each row's own.
      output.TracksChosen = false;
      output.Tracks = merged.tracks;
      output.TrackRefusal = merged.refusal;
      output.TrackNotes.clear();
      // Counts checked rows, not rows: with rows 0 and 2 checked, row 2 takes input 1 of the plan.
      if (mergedInput < merged.inputs.size()) {
        input.JoinedAudioStreams = merged.inputs[mergedInput].audio;
        input.JoinedSubtitleStreams = merged.inputs[mergedInput].subtitles;
      }
      ++mergedInput;
    }
    for (const QString& note : output.TrackNotes) {
      emit notice(QStringLiteral("%1: %2").arg(QFileInfo(item.SourcePath).fileName(), note));
    }
    // Merged rows leave the loop here, so the lookup of finished tasks in the old journal is not
    // made for them.
    if (context.Merge) {
      queueMergedItem(row, input, output, row == lastChecked);
      continue;
    }
    const QStringList sources{input.FileName};
    // Numbers repeated inputs from 0, so that two rows of one file find two separate records
    // instead of sharing the first.
    const std::optional<TaskState> recorded = m_journal.recorded(sources, occurrences[input.FileName]++);
    if (recorded && recorded->finished) {
      // Converted by the run before, and still there as it wrote it.
      item.ProgressPercent = 100;
      item.WrittenFile = QDir(context.OutputFolder).filePath(recorded->written.fileName);
      finishedBefore.push_back(*recorded);
      finishedRows.push_back(row);
      m_resumedOutputs << item.WrittenFile;
      continue;
    }
    // `queueItem` reports a failure by signal and not by its result. Comparing the counts keeps a
    // left-out row from adding a journal entry, which would shift all later entries against their
    // tasks.
    const int before = m_encoder.TaskCount();
    queueItem(row, input, output, row == lastChecked);
    if (m_encoder.TaskCount() > before)
      journalTasks.push_back(recorded ? *recorded : BatchJournal::freshTask(sources, QFileInfo(output.FileName).fileName()));
  }
  if (context.Merge && m_encoder.TaskCount() == 1) {
    QStringList sources;
    // The joined task is journalled under all its sources, in the order they were added.
    for (const int row : m_state.rowsOfTask(0)) sources << m_items.at(row)->SourcePath;
    journalTasks.push_back(BatchJournal::freshTask(sources, QFileInfo(m_encoder.TaskOutput(0).FileName).fileName()));
  }
  // The batch's length is what its tasks planned from their inputs, as the
  // progress each reports is counted against.
  m_state.batchTotalMicros = 0;
  for (int task = 0; task < m_encoder.TaskCount(); ++task) m_state.batchTotalMicros += m_encoder.TaskPlannedMicros(task);
  m_keptByTask.clear();
  for (const TaskState& task : journalTasks) {
    int64_t kept = 0;
    // Adds up the lengths of the pieces already done. Two done pieces of 60 s give 120 s, which
    // the timer later leaves out of this run's pace.
    for (const SegmentState& segment : task.segments) kept += segment.done ? segment.durationMicros : 0;
    m_keptByTask.push_back(kept);
  }
  SegmentingSettings segmenting;
  // Finished tasks alone are reason enough for a journal, so that their record is carried over
  // even when nothing else could be queued.
  if (settings.segmenting && settings.keepJournal && (!journalTasks.empty() || !finishedBefore.empty())) {
    QJsonArray itemsJson;
    // Every row is written, checked or not, in the state it has after the queueing above.
    for (int row = 0; row < m_items.count(); ++row) itemsJson.append(itemToJson(*m_items.at(row)));
    const QJsonObject settingsJson = recordedSettingsJson(context, settings.batchCountPosition);
    QString error;
    segmenting.journal = m_journal.start(std::move(journalTasks), std::move(finishedBefore),
                                         QJsonObject{{"list", itemsJson}}, settingsJson, &error);
    // Without a journal the batch still converts; only resuming it is lost.
    if (!segmenting.journal) emit notice(error);
  }
  if (settings.segmenting && m_encoder.TaskCount() > 0) {
    segmenting.enabled = true;
    segmenting.rules = segmentRulesFor(settings.segmentThresholdMicros);
    segmenting.processors = context.Processors;
    segmenting.share = settings.share;
  }
  // Set on every run, as the default settings are what switches segmenting off again after a run
  // that used it.
  m_encoder.SetSegmenting(segmenting);
  m_demandThreads = demand.threads;
  return finishedRows;
}

// Answers how each row's task could be cut up, without converting. It queues the rows as a real
// run would, asks the encoder for its plans, then clears the queue. Rows without a plan stay empty
// in the result, which is indexed by row.
std::vector<std::optional<CutPlan>> BatchRunner::cutsApart(const BuildContext& panelContext, const RunSettings& settings,
                                                            const QString& word) {
  std::vector<std::optional<CutPlan>> cuts(size_t(m_items.count()));
  // Queueing clears the encoder's tasks, so it must not happen during a run. A merge is not cut
  // here.
  if (m_running || panelContext.Merge) return cuts;
  RunSettings apart = settings;
  apart.segmenting = true;
  // With no journal kept, this planning neither resumes nor removes an unfinished batch in the
  // output folder.
  apart.keepJournal = false;
  apart.resume = false;
  apart.share.reset();
  queueTasks(withMergeLead(panelContext, m_items), apart);
  for (int task = 0; task < m_encoder.TaskCount(); ++task) {
    const int row = m_state.rowOfTask(task);
    if (row >= 0 && row < m_items.count()) cuts[size_t(row)] = m_encoder.PlanCutApart(task, word);
  }
  m_encoder.ClearTasks();
  m_state.reset();
  m_effectsByTask.clear();
  return cuts;
}

// Returns the number of tasks started, or 0 when a run is already going or there is nothing to
// convert. The rows are queued and announced before the encoder starts.
int BatchRunner::start(const BuildContext& panelContext, const RunSettings& settings) {
  if (m_running) return 0;
  const BuildContext context = withMergeLead(panelContext, m_items);
  const std::vector<int> finishedRows = queueTasks(context, settings);
  m_state.threadDemand = m_demandThreads;
  m_state.cancelled = false;
  m_encoder.SetThreadPriority(settings.priority);
  m_statusText.clear();
  m_remainingMicros = -1;
  emit rowsChanged();

  // Outputs kept from the earlier run are announced like fresh ones, so listeners hear of them
  // even when no task is left.
  for (const int row : finishedRows) emit taskFinished(row, m_items.at(row)->WrittenFile);
  const int tasks = m_encoder.TaskCount();
  if (tasks == 0) {
    // A resumed batch with nothing left: it is complete.
    if (!finishedRows.empty()) m_journal.batchComplete();
    return 0;
  }
  // Set before the encoder starts, because `onProgress` and `onRunEnded` ignore signals while it
  // is false.
  m_running = true;
  m_throughput = ThroughputModel{};
  m_pace.assign(size_t(tasks), TaskPace{});
  m_headSeconds = m_tailSeconds = 0;
  m_headsMeasured = m_tailsMeasured = 0;
  std::vector<TaskLoad> loads;
  for (int task = 0; task < tasks; ++task) {
    TaskPace& pace = m_pace[size_t(task)];
    if (size_t(task) < m_keptByTask.size()) pace.keptMicros = m_keptByTask[size_t(task)];
    const VideoSettings& video = m_encoder.TaskOutput(task).Video;
    pace.encoder = video.codec;
    pace.totalMicros = m_encoder.TaskPlannedMicros(task);
    for (const int row : m_state.rowsOfTask(task)) {
      const TDVDItem* item = m_items.at(row);
      if (!item) continue;
      // A merged task has several rows, and the largest width and height among them stand for its
      // size.
      pace.width = std::max(pace.width, item->SourceWidth);
      pace.height = std::max(pace.height, item->SourceHeight);
    }
    loads.push_back({video.none ? QString() : video.codec, std::max(pace.height, video.frame.height)});
  }
  m_atOnce = tasksAtOnce(settings.batchCountPosition, context.Processors, m_state.threadDemand, loads);
  // Every slot counts as free from 0 ms on the run's clock, so the first tasks' start-up time is
  // measured from the start of the run.
  m_slotsFreedMs.assign(size_t(m_atOnce), 0);
  m_runClock.start();
  m_encoder.StartTask(m_atOnce);
  Timer1.start();
  return tasks;
}

// For a title the facts come from the opening made for this run, not from the row's file probe.
// Without them the answer is empty.
std::optional<KnownInput> BatchRunner::knownInputOfRow(int row) const {
  const TDVDItem& item = *m_items.at(row);
  if (!isDvdTitleItem(item)) return knownInputOf(item);
  if (size_t(row) >= m_openedTitles.size() || !m_openedTitles[size_t(row)]) return std::nullopt;
  return m_openedTitles[size_t(row)]->known;
}

TInputOptions BatchRunner::inputOfRow(int row) const {
  TInputOptions input = buildInputOptions(*m_items.at(row));
  if (size_t(row) < m_openedTitles.size() && m_openedTitles[size_t(row)]) {
    input.DvdTitle = m_openedTitles[size_t(row)]->input;
  }
  return input;
}

void BatchRunner::queueItem(int row, const TInputOptions& input, const TOutputOptions& output, bool) {
  TDVDItem& item = *m_items.at(row);
  // Effects and the row mapping are added after both encoder calls have succeeded, which keeps
  // them level with the encoder's task numbers.
  const int task = m_encoder.AddTask(input, knownInputOfRow(row));
  if (task < 0) {
    leaveOut(row, titleOpenErrorText(m_encoder.LastError()), m_encoder.LastError());
    return;
  }
  if (m_encoder.SetOutput(task, output) < 0) {
    const QString error = m_encoder.LastError();
    // The text is fetched before this call, and a task without usable output must go, or it would
    // take a number that has no row.
    m_encoder.RemoveTask(task);
    leaveOut(row, cannotConvertText(error), error);
    return;
  }
  m_state.taskToItem.push_back(row);
  addTaskEffects(item);
  item.WrittenFile = output.FileName;
}

void BatchRunner::queueMergedItem(int row, const TInputOptions& input, const TOutputOptions& output,
                                  bool lastChecked) {
  TDVDItem& item = *m_items.at(row);
  bool created = false;
  // Asks for an empty encoder and not for the first row, so if the first row cannot be opened the
  // next one begins the joined task.
  if (m_encoder.TaskCount() == 0) {
    m_state.joinTask = m_encoder.AddTask(input, knownInputOfRow(row));
    if (m_state.joinTask < 0) {
      leaveOut(row, titleOpenErrorText(m_encoder.LastError()), m_encoder.LastError());
      return;
    }
    created = true;
  } else if (m_encoder.AddInput(m_state.joinTask, input, knownInputOfRow(row)) < 0) {
    leaveOut(row, titleOpenErrorText(m_encoder.LastError()), m_encoder.LastError());
    return;
  }
  if (created) {
    m_state.taskToItem.push_back(row);
    addTaskEffects(item);
  } else {
    m_state.mergedRows.push_back(row);
  }
  // Options passed for earlier rows are not used: the output is set once, with the inputs in
  // place.
  if (lastChecked) {
    TOutputOptions joined = output;
    joined.Join = true;
    if (m_encoder.SetOutput(m_state.joinTask, joined) < 0) {
      const QString error = m_encoder.LastError();
      m_encoder.RemoveTask(m_state.joinTask);
      // The joined task was the only one, so its mappings and effects are cleared whole instead of
      // being taken out one by one.
      m_state.taskToItem.clear();
      m_state.mergedRows.clear();
      m_effectsByTask.clear();
      leaveOut(row, cannotConvertText(error), error);
    } else {
      for (const int merged : m_state.rowsOfTask(m_state.joinTask)) m_items.at(merged)->WrittenFile = joined.FileName;
    }
  }
}

void BatchRunner::leaveOut(int row, const QString& text, const QString& reason) {
  emit message(text);
  emit rowLeftOut(row, reason);
}

// Takes one report from a task and updates its rows, the stall marks and the measurements behind
// the time estimate.
void BatchRunner::onProgress(const ProgressInfo& info) {
  if (!m_running) return;
  const int task = info.TaskIndex;
  // Read before the task is entered below, or the run's first report could not be told from the
  // rest.
  const bool first = m_state.startedTasks.empty();
  if (!m_state.hasStarted(task)) {
    m_state.startedTasks.push_back(task);
    // The task may have taken another name if a file appeared meanwhile.
    for (const int row : m_state.rowsOfTask(task)) {
      if (TDVDItem* item = m_items.at(row)) item->WrittenFile = m_encoder.TaskOutput(task).FileName;
    }
  }
  if (first) emit firstProgress();
  // Acts on a change of state alone, so repeated reports of a stall neither add the task twice nor
  // signal again.
  if (info.NotResponding != m_state.isStalled(task)) {
    auto& stalled = m_state.stalledTasks;
    if (info.NotResponding) {
      stalled.push_back(task);
    } else {
      stalled.erase(std::remove(stalled.begin(), stalled.end(), task), stalled.end());
    }
    for (const int row : m_state.rowsOfTask(task)) {
      if (TDVDItem* item = m_items.at(row)) {
        item->ProgressText = info.NotResponding ? QString::fromLatin1(kNotRespondingText) : QString();
      }
    }
    emit taskNotResponding(m_state.rowOfTask(task), info.NotResponding);
  }
  if (task >= 0 && task < static_cast<int>(m_pace.size())) {
    TaskPace& pace = m_pace[size_t(task)];
    const qint64 now = m_runClock.elapsed();
    // The wait from a freed slot to a task's first report is its start-up time: freed at 4000 ms
    // and first heard of at 6500 ms makes 2.5 s.
    if (pace.lastReportMs < 0 && !m_slotsFreedMs.empty()) {
      // Tasks take the slots in order, as they free.
      m_headSeconds += double(now - m_slotsFreedMs.front()) / 1000.0;
      ++m_headsMeasured;
      m_slotsFreedMs.erase(m_slotsFreedMs.begin());
    }
    // The first report sets the starting point and measures no speed, so a task that begins at a
    // later position is not credited with the part before it.
    if (pace.lastReportMs < 0) {
      pace.lastReportMs = now;
      pace.positionMicros = info.PositionMicros;
    } else if (now > pace.lastReportMs && info.PositionMicros > pace.positionMicros) {
      // Media milliseconds made per second of this task's time, its workers
      // together, since the position last moved: reports that bring no
      // progress (the sound worker's, a piece's copy) are time spent too.
      m_throughput.record(pace.encoder, pace.width, pace.height, (info.PositionMicros - pace.positionMicros) / 1000,
                          double(now - pace.lastReportMs) / 1000.0);
      pace.lastReportMs = now;
      pace.positionMicros = info.PositionMicros;
    }
    // A report with no total leaves the planned length in force.
    if (info.TotalMicros > 0) pace.totalMicros = info.TotalMicros;
  }
  m_state.currentTask = task;
  m_state.currentFps = info.Fps;
  std::vector<int64_t> plannedBefore;
  for (int k = 0; k < task; ++k) plannedBefore.push_back(m_encoder.TaskPlannedMicros(k));
  // Progress over the batch is the planned length of the tasks numbered before this one, plus the
  // position within it.
  m_state.processedMicros = processedAmount(plannedBefore, task, info.PositionMicros);
  if (info.TotalMicros > 0) {
    for (const int row : m_state.rowsOfTask(task)) {
      TDVDItem* item = m_items.at(row);
      if (!item) continue;
      // With 30 s done of 120 s this gives 25. The check on the total above keeps out a division
      // by zero.
      item->ProgressPercent = int(info.PositionMicros * 100 / info.TotalMicros);
      item->PositionMicros = info.PositionMicros;
      item->TotalMicros = info.TotalMicros;
    }
  }
  emit rowsChanged();
}

// Estimates the time left from the measured speeds, with the average start-up and closing times
// added. The timer takes a negative answer as no estimate yet.
int64_t BatchRunner::queueRemaining() const {
  std::vector<EtaTask> tasks;
  // Both averages count as zero until a task has been measured.
  const double head = m_headsMeasured > 0 ? m_headSeconds / m_headsMeasured : 0;
  const double tail = m_tailsMeasured > 0 ? m_tailSeconds / m_tailsMeasured : 0;
  const double sinceStart = double(m_runClock.elapsed()) / 1000.0;
  for (const TaskPace& pace : m_pace) {
    EtaTask task;
    task.encoder = pace.encoder;
    task.width = pace.width;
    task.height = pace.height;
    task.pictures = pace.totalMicros / 1000;
    // An ended task counts as wholly done even if it failed, so it adds no more work to the
    // estimate.
    task.donePictures = pace.ended ? task.pictures : pace.positionMicros / 1000;
    task.running = !pace.ended && pace.lastReportMs >= 0;
    // A running task has only its closing time ahead, a waiting one start-up and closing. Once the
    // last picture is done the closing time runs down: with 6 s usual and 2 s since the last
    // progress, 4 s are left.
    if (!pace.ended) {
      // A task past its last picture still has its end before it.
      const double tailLeft =
          task.donePictures >= task.pictures ? std::max(0.0, tail - (sinceStart - double(pace.lastReportMs) / 1000.0)) : tail;
      task.fixedSeconds = task.running ? tailLeft : head + tail;
    }
    tasks.push_back(task);
  }
  return queueRemainingMicros(tasks, m_throughput, m_atOnce);
}

void BatchRunner::onTerminate(const TerminateInfo& info) {
  if (info.TaskIndex >= 0 && info.TaskIndex < static_cast<int>(m_pace.size())) {
    TaskPace& pace = m_pace[size_t(info.TaskIndex)];
    pace.ended = true;
    const qint64 now = m_runClock.elapsed();
    // The closing time is taken from tasks that finished; a failed or stopped one would distort
    // the average.
    if (info.Finished && pace.lastReportMs >= 0) {
      m_tailSeconds += double(now - pace.lastReportMs) / 1000.0;
      ++m_tailsMeasured;
    }
    // However the task ended, its slot is free, and the next task's start-up is measured from now.
    m_slotsFreedMs.push_back(now);
  }
  const std::vector<int> rows = m_state.rowsOfTask(info.TaskIndex);
  auto& stalled = m_state.stalledTasks;
  stalled.erase(std::remove(stalled.begin(), stalled.end(), info.TaskIndex), stalled.end());
  const QString written = m_encoder.TaskOutput(info.TaskIndex).FileName;
  // The shorter of what the rows ask and what the task planned from its
  // inputs: a title's stated length may be off either way, a trim is not.
  int64_t expected = 0;
  for (const int row : rows) {
    if (const TDVDItem* item = m_items.at(row)) expected += rowLengthMicros(*item);
  }
  // If the rows ask for 100 s and the task planned 96 s, 96 is used. The planned length also
  // serves when the rows give none.
  if (info.ExpectedMicros > 0 && (expected <= 0 || info.ExpectedMicros < expected)) expected = info.ExpectedMicros;
  // Tested before the plain finish. An output cut short is kept on disc but not marked finished in
  // the journal, nor does it become the run's last output.
  if (info.Finished && endedEarly(info.WrittenMicros, expected)) {
    // Kept, but not finished: the row shows how far the input went.
    m_state.endedEarlyTasks.push_back(info.TaskIndex);
    const QString text = endedEarlyText(info.WrittenMicros, expected);
    for (const int row : rows) {
      if (TDVDItem* item = m_items.at(row)) {
        // Held at 99 at most, because 100 is what marks a row as done elsewhere.
        item->ProgressPercent = int(std::clamp<int64_t>(info.WrittenMicros * 100 / expected, 0, 99));
        item->ProgressText = text;
        item->WrittenFile = written;
      }
    }
    emit rowsChanged();
    emit taskEndedEarly(m_state.rowOfTask(info.TaskIndex), written, text);
  } else if (info.Finished) {
    for (const int row : rows) {
      if (TDVDItem* item = m_items.at(row)) {
        item->ProgressPercent = 100;
        // A source converted anew keeps saying why its file was made again.
        const bool anew = std::find(m_anewRows.begin(), m_anewRows.end(), row) != m_anewRows.end();
        item->ProgressText = anew ? QString::fromLatin1(kConvertedAnewText) : QString();
        item->WrittenFile = written;
      }
    }
    m_state.lastOutput = written;
    // Recorded before the signal goes out, so that listeners run with the journal already up to
    // date.
    m_journal.taskFinished(info.TaskIndex, written);
    emit taskFinished(m_state.rowOfTask(info.TaskIndex), m_state.lastOutput);
    emit rowsChanged();
  } else if (info.Failed && !m_state.cancelled) {
    // The row stops counting time and says so; the percent stays where the
    // task gave up.
    m_state.failedTasks.push_back(info.TaskIndex);
    // During a cancel this branch is passed over: tasks broken off by the user are not reported as
    // failures.
    for (const int row : rows) {
      if (TDVDItem* item = m_items.at(row)) item->ProgressText = QString::fromLatin1(kFailedText);
    }
    emit rowsChanged();
    emit taskFailed(taskFailedText(m_encoder.TaskOutput(info.TaskIndex).FileName),
                    m_state.rowOfTask(info.TaskIndex), info.ErrorText);
  }
}

void BatchRunner::onRunEnded() {
  if (!m_running) return;
  m_running = false;
  Timer1.stop();
  // Kept aside because the next line may set the same flag for a run that simply produced no
  // finished output.
  const bool stopped = m_state.cancelled;
  if (m_state.lastOutput.isEmpty()) m_state.cancelled = true;
  // A batch that ran to its end (failures included) is not continued; a
  // stopped or killed one is.
  // A stopped one is kept when it holds work to continue from.
  if (!stopped || !m_journal.holdsWork()) m_journal.batchComplete();
  // Still needed for a stopped batch that keeps its journal: it releases the folder without
  // deleting the file. After `batchComplete` it has nothing left to do.
  m_journal.close();
  emit rowsChanged();
  emit runEnded(m_state.cancelled, m_state.lastOutput);
}

void BatchRunner::cancel() {
  if (!m_running) return;
  // Set before the stop, so that tasks ending because of it are not taken for failed ones.
  // `m_running` stays true until the encoder reports the end of the run.
  m_state.cancelled = true;
  m_encoder.StopAll();
  Timer1.stop();
  for (int row = 0; row < m_items.count(); ++row) {
    TDVDItem* item = m_items.at(row);
    // A row whose output ended early keeps saying so: its file stays.
    if (m_state.hasEndedEarly(m_state.taskOfRow(row))) continue;
    // Rows at 100 keep their file and text; the others go back to an unconverted state.
    if (item->Checked && item->ProgressPercent < 100) {
      item->ProgressPercent = 0;
      item->ProgressText.clear();
      item->WrittenFile.clear();
    }
  }
  emit rowsChanged();
}

void BatchRunner::Timer1Timer() {
  if (!m_encoder.IsWorking()) return;
  // Added once a tick for the batch, then again per running row below for the row's own time.
  m_state.batchElapsedMicros += 1000000;
  // From what each kind of task does here, over the tasks that run at once;
  // until a task has told its pace, from the run's progress so far.
  int64_t remaining = queueRemaining();
  // Falls back to simple proportion over the whole batch while the per-task estimate has no speed
  // to go by.
  if (remaining < 0)
    remaining = estimateRemaining(m_state.batchTotalMicros, m_state.processedMicros, m_state.batchElapsedMicros);
  m_remainingMicros = remaining;
  m_statusText = batchStatusText(0, m_state.currentTask, m_encoder.TaskCount(), m_state.currentFps,
                                 m_state.batchElapsedMicros, remaining);
  constexpr int64_t kDayMicros = 86400000000LL;
  for (int row = 0; row < m_items.count(); ++row) {
    TDVDItem& item = *m_items.at(row);
    if (!item.Checked || item.ProgressPercent >= 100) continue;
    const int task = m_state.taskOfRow(row);
    // Rows that failed or ended early hold a text set when they ended, which the lines below would
    // overwrite.
    if (task >= 0 && (m_state.hasFailed(task) || m_state.hasEndedEarly(task))) continue;
    if (task >= 0 && m_state.hasStarted(task)) {
      item.ElapsedMicros += 1000000;
      m_state.batchElapsedMicros = item.ElapsedMicros;
      // Pieces a run before finished are no pace of this run's.
      const int64_t kept =
          task < int(m_pace.size()) ? std::min(m_pace[size_t(task)].keptMicros, item.PositionMicros) : 0;
      const int64_t rowRemaining =
          estimateRemaining(item.TotalMicros - kept, item.PositionMicros - kept, item.ElapsedMicros, kDayMicros);
      item.ProgressText = m_state.isStalled(task) ? QString::fromLatin1(kNotRespondingText)
                                                  : rowProgressText(item.ElapsedMicros, rowRemaining);
    } else {
      const bool anew = std::find(m_anewRows.begin(), m_anewRows.end(), row) != m_anewRows.end();
      item.ProgressText = QString::fromLatin1(anew ? kConvertedAnewText : kWaitingText);
    }
  }
  emit rowsChanged();
}

// Applies a task's effects to one picture. A task number without effects leaves the picture as it
// is.
void BatchRunner::renderHook(HookInfo& hook) {
  if (hook.TaskIndex < 0 || hook.TaskIndex >= int(m_effectsByTask.size())) return;
  TaskEffects& task = *m_effectsByTask[size_t(hook.TaskIndex)];
  // The lock belongs to the task and is held through the rendering, so workers of one task take
  // turns while other tasks are not held up.
  std::lock_guard<std::mutex> lock(task.lock);
  // Each worker has its own renderer, made at its first picture and kept for the following ones,
  // so that workers do not mix what a renderer carries between pictures.
  std::unique_ptr<ItemEffectRenderer>& renderer = task.renderers[hook.Worker];
  if (!renderer) renderer = std::make_unique<ItemEffectRenderer>(openOldFilmClip);
  renderer->renderTaskPicture(task.settings, hook.picture, hook.PictureIndex);
}

}  // namespace ferrowind
