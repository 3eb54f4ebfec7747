/*
 * Turns the checked rows of the item list into encoder tasks, runs them and writes their progress
 * back into the rows. start() opens DVD titles, builds the options for each row, queues one task
 * per row or a single joined task, and starts the encoder. From then on the encoder's signals and
 * a one-second timer update the shared batch state and the rows, while its picture hooks draw the
 * effects. The tables that lead from a task number to its row and effects are filled while
 * queueing, so they must be complete before the encoder starts.
 */
#include "batch/BatchRunner.h"

#include "conversion/FrameGeometry.h"
#include "conversion/StoredPictureWork.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdLanguage.h"
#include "media/probe/OldFilmClip.h"
#include "media/dvd/DvdTitleStream.h"
#include "media/probe/TFFDecoder.h"
#include "media/probe/TitleFactsMemo.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/TFFEncoder.h"

namespace ferrowind {

EffectSettings effectSettingsOf(const TDVDItem& item, bool flipVertical, bool flipHorizontal) {
  return EffectSettings{item.Effects, flipVertical, flipHorizontal};
}

// Hands over the facts already stored in the item. Without a stored file identity there is nothing
// to tie them to, so the result is empty.
std::optional<KnownInput> knownInputOf(const TDVDItem& item) {
  if (!item.SourceIdentity) return std::nullopt;
  SourceFacts facts;
  // An item is made only of a file with a picture; the codec name is set
  // exactly when the file has sound.
  facts.hasVideo = item.SourceWidth > 0;
  facts.hasAudio = !item.SourceAudioCodec.isEmpty();
  facts.width = item.SourceWidth;
  facts.height = item.SourceHeight;
  facts.frameRate = item.SourceFrameRate;
  facts.sampleRate = int(item.SourceSampleRate);
  facts.channels = item.SourceChannels;
  facts.durationMicros = item.DurationMicros;
  facts.seekLandsAnywhere = item.SourceSeekLandsAnywhere;
  return KnownInput{*item.SourceIdentity, facts};
}

bool isDvdTitleItem(const TDVDItem& item) { return item.TitleNumber > 0; }

// Tries the title's input texts until one opens and yields a picture. A text found in the memo
// counts as opened without decoding again. The item's SourcePath is changed on the way, except
// when the title has no chapters.
std::optional<KnownInput> openTitleInput(TDVDItem& item) {
  if (item.TitleInfo.ChapterCount < 1) return std::nullopt;
  QString lastTried;
  std::optional<SourceFacts> facts;
  const QString opened = openWithChapterRetry(item, item.DvdSource, [&](const QString& text) {
    lastTried = text;
    if (std::optional<MediaFacts> known = titleFactsMemo().recall(text)) {
      facts = sourceFactsOf(*known);
      return true;
    }
    TFFDecoder decoder;
    // Opening alone is not enough: a text counts only once a first picture has been decoded from
    // it.
    if (!decoder.open(text) || !decoder.decodeNextPicture()) return false;
    titleFactsMemo().remember(text, decoder.facts());
    facts = sourceFactsOf(decoder.facts());
    return true;
  });
  // When no text worked, the path still names the last one tried.
  item.SourcePath = opened.isEmpty() ? lastTried : opened;
  const std::optional<FileIdentity> identity = dvdSourceIdentity(item.DvdSource);
  if (opened.isEmpty() || !facts || !identity) return std::nullopt;
  return KnownInput{*identity, *facts};
}

BatchRunner::BatchRunner(ItemList& items, TFFEncoder& encoder, const EncoderLookup& lookup, QObject* parent)
    : QObject(parent), m_items(items), m_encoder(encoder), m_lookup(lookup) {
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &BatchRunner::Timer1Timer);
  connect(&m_encoder, &TFFEncoder::OnProgress, this, &BatchRunner::onProgress);
  connect(&m_encoder, &TFFEncoder::OnTerminate, this, &BatchRunner::onTerminate);
  // The same rendering serves both hooks. They capture this object, which is why the destructor
  // has to take them back.
  m_encoder.OnVideoInputHook = [this](HookInfo& hook) { renderHook(hook); };
  m_encoder.OnVideoOutputHook = [this](HookInfo& hook) { renderHook(hook); };
}

BatchRunner::~BatchRunner() {
  // The signals are cut first, so that nothing emitted while stopping reaches a runner being
  // destroyed. The hooks are cleared only after StopAll().
  disconnect(&m_encoder, nullptr, this, nullptr);
  if (m_encoder.IsWorking()) m_encoder.StopAll();
  m_encoder.OnVideoInputHook = nullptr;
  m_encoder.OnVideoOutputHook = nullptr;
}

// Adds to the context what a merged output takes from its rows. Frame size and rate come from the
// first checked row alone, while a single checked row that needs eight-bit output sets that flag
// for the whole merge.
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

// Returns the number of tasks started, or 0 when a run is already going or nothing could be
// queued. Rows are walked twice: first to open the titles and find the last checked row, then to
// build and queue.
int BatchRunner::start(const BuildContext& panelContext, const RunSettings& settings) {
  if (m_running) return 0;
  const BuildContext context = withMergeLead(panelContext, m_items);
  m_settings = settings;
  m_state.reset();
  m_effectsByTask.clear();
  m_encoder.ClearTasks();

  // Merging sets the output when the last checked row is queued, so that row must be known before
  // queueing begins.
  int lastChecked = -1;
  m_openedTitles.assign(size_t(m_items.count()), std::nullopt);
  for (int row = 0; row < m_items.count(); ++row) {
    TDVDItem& item = *m_items.at(row);
    if (!item.Checked) continue;
    lastChecked = row;
    if (isDvdTitleItem(item)) m_openedTitles[size_t(row)] = openTitleInput(item);
  }
  ThreadDemand demand;
  bool anyOldFilm = false;
  for (int row = 0; row < m_items.count(); ++row) {
    TDVDItem& item = *m_items.at(row);
    // Progress from an earlier run is cleared on unchecked rows too, before they are skipped.
    item.PositionMicros = item.TotalMicros = item.ElapsedMicros = 0;
    item.ProgressPercent = 0;
    item.ProgressText.clear();
    item.WrittenFile.clear();
    if (!item.Checked) continue;
    TOutputOptions output = buildOutputOptions(item, context, m_lookup, demand);
    // A program stream names no languages; the title's table does.
    if (isDvdTitleItem(item)) {
      const QString language = chosenAudioLanguage(item);
      // The language is written on the output's first audio stream; a title without a known
      // language gets no such option.
      if (!language.isEmpty()) output.Options += QStringLiteral(" -metadata:s:a:0 language=") + language;
    }
    const TInputOptions input = buildInputOptions(item);
    anyOldFilm = anyOldFilm || item.Effects.OldFilm > 0;
    if (context.Merge) {
      queueMergedItem(row, input, output, row == lastChecked);
    } else {
      queueItem(row, input, output, row == lastChecked);
    }
  }
  m_state.threadDemand = demand.threads;
  m_state.cancelled = false;
  m_encoder.SetThreadPriority(settings.priority);
  m_statusText.clear();
  emit rowsChanged();

  const int tasks = m_encoder.TaskCount();
  if (tasks == 0) return 0;
  // The clip is loaded only when a checked row uses the effect and the renderer has none yet. If
  // it can't be opened, the run starts without it.
  if (anyOldFilm && !m_renderer.oldFilmClip()) {
    auto clip = std::make_unique<OldFilmClip>();
    if (clip->open(OldFilmClip::defaultPath())) m_renderer.setOldFilmClip(std::move(clip));
  }
  // Set before the tasks start, because onProgress() ignores reports while this is false.
  m_running = true;
  m_encoder.StartTask(tasksAtOnce(settings.batchCountPosition, context.Processors, m_state.threadDemand, tasks));
  Timer1.start();
  return tasks;
}

// Title rows use what start() opened for this run, other rows the facts stored in the item. An
// empty result means that nothing is known about the input beforehand.
std::optional<KnownInput> BatchRunner::knownInputOfRow(int row) const {
  const TDVDItem& item = *m_items.at(row);
  if (!isDvdTitleItem(item)) return knownInputOf(item);
  return size_t(row) < m_openedTitles.size() ? m_openedTitles[size_t(row)] : std::nullopt;
}

void BatchRunner::queueItem(int row, const TInputOptions& input, const TOutputOptions& output, bool) {
  TDVDItem& item = *m_items.at(row);
  m_state.batchTotalMicros += item.TrimEnd - item.TrimStart;
  const int task = m_encoder.AddTask(input, knownInputOfRow(row));
  if (task < 0) {
    emit message(titleOpenErrorText(m_encoder.LastError()));
    return;
  }
  // A task whose output is refused is removed again, so that it neither runs nor counts in
  // TaskCount().
  if (m_encoder.SetOutput(task, output) < 0) {
    const QString error = m_encoder.LastError();
    m_encoder.RemoveTask(task);
    emit message(cannotConvertText(error));
    return;
  }
  // Row and effects are added together, and only for a task that was accepted. Both lists are
  // looked up by task number, so an entry for a refused task would shift the ones after it.
  m_state.taskToItem.push_back(row);
  m_effectsByTask.push_back(effectSettingsOf(item, m_settings.flipVertical, m_settings.flipHorizontal));
  item.WrittenFile = output.FileName;
}

// Collects the checked rows as inputs of one task. The row that creates the task is its main row
// and supplies the effects; later ones are kept in mergedRows.
void BatchRunner::queueMergedItem(int row, const TInputOptions& input, const TOutputOptions& output,
                                  bool lastChecked) {
  TDVDItem& item = *m_items.at(row);
  m_state.batchTotalMicros += item.TrimEnd - item.TrimStart;
  bool created = false;
  // Also true when earlier rows failed to open: the next row then creates the task in their place.
  if (m_encoder.TaskCount() == 0) {
    m_state.joinTask = m_encoder.AddTask(input, knownInputOfRow(row));
    if (m_state.joinTask < 0) {
      emit message(titleOpenErrorText(m_encoder.LastError()));
      return;
    }
    created = true;
  } else if (m_encoder.AddInput(m_state.joinTask, input, knownInputOfRow(row)) < 0) {
    emit message(titleOpenErrorText(m_encoder.LastError()));
    return;
  }
  if (created) {
    m_state.taskToItem.push_back(row);
    m_effectsByTask.push_back(effectSettingsOf(item, m_settings.flipVertical, m_settings.flipHorizontal));
  } else {
    m_state.mergedRows.push_back(row);
  }
  if (lastChecked) {
    TOutputOptions joined = output;
    joined.Join = true;
    // Refusing the joined output ends the whole merge, so the row and effect tables are emptied
    // with it.
    if (m_encoder.SetOutput(m_state.joinTask, joined) < 0) {
      const QString error = m_encoder.LastError();
      m_encoder.RemoveTask(m_state.joinTask);
      m_state.taskToItem.clear();
      m_state.mergedRows.clear();
      m_effectsByTask.clear();
      emit message(cannotConvertText(error));
    } else {
      for (const int merged : m_state.rowsOfTask(m_state.joinTask)) m_items.at(merged)->WrittenFile = joined.FileName;
    }
  }
}

void BatchRunner::onProgress(const ProgressInfo& info) {
  if (!m_running) return;
  const int task = info.TaskIndex;
  // Read before the task is added below; afterwards the list would no longer be empty and
  // firstProgress would not be sent.
  const bool first = m_state.startedTasks.empty();
  if (!m_state.hasStarted(task)) {
    m_state.startedTasks.push_back(task);
    // The task may have taken another name if a file appeared meanwhile.
    for (const int row : m_state.rowsOfTask(task)) {
      if (TDVDItem* item = m_items.at(row)) item->WrittenFile = m_encoder.TaskOutput(task).FileName;
    }
  }
  if (first) emit firstProgress();
  m_state.currentTask = task;
  m_state.currentFps = info.Fps;
  std::vector<QString> optionsBefore;
  // The options of all tasks with a lower number go into the processed amount, along with this
  // task's position.
  for (int k = 0; k < task; ++k) optionsBefore.push_back(m_encoder.TaskOutput(k).Options);
  m_state.processedMicros = processedAmount(optionsBefore, task, info.PositionMicros);
  // Guards the division below. A position of 45 seconds in 180 gives 25 percent, and a merged task
  // shows the same figure on each of its rows.
  if (info.TotalMicros > 0) {
    for (const int row : m_state.rowsOfTask(task)) {
      TDVDItem* item = m_items.at(row);
      if (!item) continue;
      item->ProgressPercent = int(info.PositionMicros * 100 / info.TotalMicros);
      item->PositionMicros = info.PositionMicros;
      item->TotalMicros = info.TotalMicros;
    }
  }
  emit rowsChanged();
}

void BatchRunner::onTerminate(const TerminateInfo& info) {
  // A task number of 0 or more reports the end of one task; a negative one reports the end of the
  // whole run.
  if (info.TaskIndex >= 0) {
    const std::vector<int> rows = m_state.rowsOfTask(info.TaskIndex);
    if (info.Finished) {
      for (const int row : rows) {
        if (TDVDItem* item = m_items.at(row)) {
          item->ProgressPercent = 100;
          item->ProgressText.clear();
        }
      }
      m_state.lastOutput = m_encoder.TaskOutput(info.TaskIndex).FileName;
      emit taskFinished(m_state.rowOfTask(info.TaskIndex), m_state.lastOutput);
      emit rowsChanged();
    } else if (info.Failed && !m_state.cancelled) {
      // The row stops counting time and says so; the percent stays where the
      // task gave up.
      m_state.failedTasks.push_back(info.TaskIndex);
      for (const int row : rows) {
        if (TDVDItem* item = m_items.at(row)) item->ProgressText = QString::fromLatin1(kFailedText);
      }
      emit rowsChanged();
      emit taskFailed(taskFailedText(m_encoder.TaskOutput(info.TaskIndex).FileName),
                      m_state.rowOfTask(info.TaskIndex), info.ErrorText);
    }
    return;
  }
  if (!m_running) return;
  m_running = false;
  Timer1.stop();
  // A run that finished no output counts as cancelled, even when cancel() was not called.
  if (m_state.lastOutput.isEmpty()) m_state.cancelled = true;
  emit rowsChanged();
  emit runEnded(m_state.cancelled, m_state.lastOutput);
}

void BatchRunner::cancel() {
  if (!m_running) return;
  // Set before StopAll(), so that onTerminate() already sees it for tasks that end while being
  // stopped. m_running stays true here: the encoder's final report clears it and sends runEnded.
  m_state.cancelled = true;
  m_encoder.StopAll();
  Timer1.stop();
  for (const auto& item : m_items) {
    // Rows that reached 100 percent keep their figure and the name of their written file.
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
  m_state.batchElapsedMicros += 1000000;
  const int64_t remaining =
      estimateRemaining(m_state.batchTotalMicros, m_state.processedMicros, m_state.batchElapsedMicros);
  m_statusText = batchStatusText(0, m_state.currentTask, m_encoder.TaskCount(), m_state.currentFps,
                                 m_state.batchElapsedMicros, remaining);
  constexpr int64_t kDayMicros = 86400000000LL;
  for (int row = 0; row < m_items.count(); ++row) {
    TDVDItem& item = *m_items.at(row);
    if (!item.Checked || item.ProgressPercent >= 100) continue;
    const int task = m_state.taskOfRow(row);
    // A failed row keeps the failure text that onTerminate() gave it; without this it would be
    // overwritten every second.
    if (task >= 0 && m_state.hasFailed(task)) continue;
    if (task >= 0 && m_state.hasStarted(task)) {
      // Only rows whose task has reported progress gather time. The others, including rows that
      // never got a task, show the waiting text.
      item.ElapsedMicros += 1000000;
      m_state.batchElapsedMicros = item.ElapsedMicros;
      const int64_t rowRemaining =
          estimateRemaining(item.TotalMicros, item.PositionMicros, item.ElapsedMicros, kDayMicros);
      item.ProgressText = rowProgressText(item.ElapsedMicros, rowRemaining);
    } else {
      item.ProgressText = QString::fromLatin1(kWaitingText);
    }
  }
  emit rowsChanged();
}

void BatchRunner::renderHook(HookInfo& hook) {
  // A task number without stored effects leaves the picture as it is.
  if (hook.TaskIndex < 0 || hook.TaskIndex >= int(m_effectsByTask.size())) return;
  const EffectSettings& settings = m_effectsByTask[size_t(hook.TaskIndex)];
  // One renderer serves all tasks, so pictures are drawn one at a time. The lock also covers the
  // scratch line check, so that two tasks can't both find the list empty and build it.
  std::lock_guard<std::mutex> lock(m_renderMutex);
  if (settings.OldFilm > 0 && m_renderer.scratchLines().empty()) {
    m_renderer.rebuildScratchLines(settings.OldFilm, hook.picture.width());
  }
  m_renderer.renderFrame(settings, hook.picture);
}

}  // namespace ferrowind
