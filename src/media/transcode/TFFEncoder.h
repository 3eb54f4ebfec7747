#pragma once

#include "conversion/ResumeJournal.h"
#include "conversion/SegmentPlan.h"
#include "conversion/TranscodeOptions.h"
#include "media/transcode/EncoderEvents.h"
#include "media/transcode/EncoderPlan.h"
#include "sources/SourceFacts.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ferrowind {

// Whether long tasks are cut into pieces that workers encode apart, and
// where the finished pieces are recorded for a later run to continue.
struct SegmentingSettings {
  bool enabled = false;
  SegmentRules rules;
  int processors = 0;  // 0: the machine's
  std::shared_ptr<ResumeJournal> journal;
};

// The transcoder: each task is run by ffmpeg worker processes on a thread of
// its own. Lives on the main thread; progress and end events arrive there,
// picture hooks on the task's thread, one call at a time per hook.
class TFFEncoder : public QObject {
  Q_OBJECT

 public:
  // A task whose worker makes no progress for `stallLimit` is reported as not
  // responding (and again when it moves on).
  explicit TFFEncoder(QObject* parent = nullptr, std::chrono::milliseconds stallLimit = std::chrono::seconds(60));
  ~TFFEncoder() override;

  // The operations below that change tasks fail while tasks run, with the
  // last error "Cannot <operation> while working.".
  bool ClearTasks();
  // Checks that the input opens; the new task's index, negative on failure.
  // An input handed over as `known` is not opened again while its file is
  // still in the state it was probed in; a changed file gets the full check.
  int AddTask(const TInputOptions& input, const std::optional<KnownInput>& known = std::nullopt);
  int AddInput(int task, const TInputOptions& input, const std::optional<KnownInput>& known = std::nullopt);
  // Refuses an empty name, an unknown encoder or format, and a folder that
  // does not exist. Non-negative on success.
  int SetOutput(int task, const TOutputOptions& output);
  bool RemoveTask(int task);
  // Long tasks of the next StartTask are cut into pieces (see SegmentPlan).
  void SetSegmenting(const SegmentingSettings& settings);
  // The entry of the journal that records this task; the task's index unless set.
  void SetJournalEntry(int task, int entry);
  int TaskCount() const;
  TOutputOptions TaskOutput(int task) const;
  // How long the task's output runs, as its plan counts it; 0 before its output is set.
  int64_t TaskPlannedMicros(int task) const;
  QString LastError() const;

  // Runs the tasks in index order, at most n at a time. Parts left in the
  // output folders by runs that no longer live are removed first.
  void StartTask(int n);
  // Stops every task and returns when every worker (and its children) is gone.
  // The end events follow on the event loop.
  void StopAll();
  void SetThreadPriority(ThreadPriority priority);
  bool IsWorking() const;

  // The process ids of the workers running now, for diagnostics.
  QList<int64_t> WorkerProcessIds() const;

  std::function<void(HookInfo&)> OnVideoInputHook;
  std::function<void(HookInfo&)> OnVideoOutputHook;

 signals:
  void OnProgress(const ferrowind::ProgressInfo& info);
  void OnTerminate(const ferrowind::TerminateInfo& info);
  // Every task of the run has ended (after its OnTerminate), or the run was stopped.
  void runEnded();

 private:
  struct Task;
  struct Running;

  bool refuseWhileWorking(const char* operation);
  bool validTask(int task);
  void launchMore();
  void launch(int index);
  void taskEnded(unsigned generation, int index);
  void finishRun();

  std::vector<Task> m_tasks;
  std::vector<std::unique_ptr<Running>> m_running;
  QString m_lastError;
  ThreadPriority m_priority = ThreadPriority::Normal;
  std::chrono::milliseconds m_stallLimit;
  SegmentingSettings m_segmenting;
  bool m_working = false;
  int m_limit = 1;
  int m_next = 0;
  unsigned m_generation = 0;
  std::mutex m_inputHookMutex;
  std::mutex m_outputHookMutex;
};

}  // namespace ferrowind
