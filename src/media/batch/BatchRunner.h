#pragma once

#include "media/batch/BatchJournal.h"
#include "conversion/BatchStatus.h"
#include "conversion/QueueEta.h"
#include "conversion/SegmentShare.h"
#include "conversion/EncoderLookup.h"
#include "conversion/ItemEffects.h"
#include "conversion/MergedTracks.h"
#include "conversion/OptionBuilder.h"
#include "media/transcode/EncoderEvents.h"
#include "sources/SourceFacts.h"
#include "sources/ItemList.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <map>
#include <mutex>
#include <optional>

namespace ferrowind {

// A title item's input as the run hands it over: the item's stream choices at
// the start chapter that opened (else the last one tried) and what the prober
// found of it, for the transcoder, which then need not open the title again;
// no facts when nothing opened or the source has no identity.
struct OpenedTitle {
  DvdInput input;
  std::optional<KnownInput> known;
  bool fromLoad = false;  // the load's facts held: nothing was opened
  std::vector<int> streamIds;  // the demuxer ids the title was seen to carry; empty when unknown
};

class TFFEncoder;

// What a run takes from the options: how many tasks at once (0 = "Auto"), the
// workers' priority, and the sound after each finished task.
struct RunSettings {
  int batchCountPosition = 0;
  ThreadPriority priority = ThreadPriority::Normal;
  bool playSound = false;
  QString soundFile;
  // Tasks longer than the threshold are cut into pieces, and the batch keeps
  // a journal beside its outputs that a later run may continue from.
  bool segmenting = true;
  int64_t segmentThresholdMicros = 120 * 1000000LL;
  // Continue the unfinished batch the output folder's journal records:
  // finished tasks and pieces are kept, changed sources converted anew.
  bool resume = false;
  // Without, no journal is kept: for a run that shares its output folder with
  // other runs at once (a job of a job folder), where each would take the
  // other's journal for the leftovers of a batch.
  bool keepJournal = true;
  // The run does one share of a cut task instead of the whole (a job of a
  // job folder holding one row).
  std::optional<SegmentShare> share;
};

// One conversion run over the checked rows: builds each row's options, queues
// the tasks (or one joined task), starts them, follows their progress into the
// rows and reports the end. The Convert button and the command line both run
// conversions through it; windows only show what it signals.
class BatchRunner : public QObject {
  Q_OBJECT
 public:
  BatchRunner(ItemList& items, TFFEncoder& encoder, const EncoderLookup& lookup, QObject* parent = nullptr);
  ~BatchRunner() override;

  // Builds and queues the checked rows and starts the tasks. Queuing failures
  // are signalled as messages and leave the row out. Returns the number of
  // tasks queued; 0 means nothing runs (the caller says so).
  int start(const BuildContext& context, const RunSettings& settings);
  // How each checked row's task would be cut when its shares run apart, as
  // jobs for other machines (see TFFEncoder::PlanCutApart), by row; none for
  // rows that run whole, and for every row of a merge. Starts nothing and
  // writes nothing; the rows are settled for conversion as by a run.
  std::vector<std::optional<CutPlan>> cutsApart(const BuildContext& context, const RunSettings& settings,
                                                const QString& word);
  // Stops every task and waits; unfinished rows go back to 0. The end signal
  // follows with cancelled set.
  void cancel();
  bool isRunning() const { return m_running; }

  const BatchState& state() const { return m_state; }
  // The outputs a resumed run found finished by the run before (not queued again).
  const QStringList& resumedOutputs() const { return m_resumedOutputs; }
  // The status line of the last refresh.
  const QString& statusText() const { return m_statusText; }
  // The whole queue's remaining time the status line shows; -1 while unknown.
  int64_t remainingMicros() const { return m_remainingMicros; }

  // The 1000 ms status refresh; runs while tasks run.
  QTimer Timer1;
  void Timer1Timer();

 signals:
  void message(const QString& text);        // queuing failures, shown at once
  // The same failure as the row it left out and the transcoder's reason.
  void rowLeftOut(int row, const QString& reason);
  void notice(const QString& text);         // what a row converts without (streams, tracks); the run goes on
  // A continued batch converts this row's source anew: it changed since the
  // run before ("SOURCE changed since the last run and is converted anew").
  void sourceChanged(int row, const QString& text);
  // A running task failed: the message, the row of its (first) input and the
  // worker's own words on why.
  void taskFailed(const QString& text, int row, const QString& reason);
  void taskFinished(int row, const QString& outputFileName);
  // A task finished but its output is short of the length expected: the file
  // is kept under its name, the row says "ended early at ... of ...".
  void taskEndedEarly(int row, const QString& outputFileName, const QString& text);
  // A task's worker stopped making progress (true) or moves again (false).
  void taskNotResponding(int row, bool notResponding);
  void firstProgress();                     // the cancel button takes the Convert button's place
  void rowsChanged();
  void runEnded(bool cancelled, const QString& lastOutput);

 private:
  // Builds the checked rows' options and queues their tasks (not started),
  // with the journal's part as the settings ask; the rows a resumed run found
  // finished come back.
  std::vector<int> queueTasks(const BuildContext& context, const RunSettings& settings);
  void queueItem(int row, const TInputOptions& input, const TOutputOptions& output, bool lastChecked);
  void queueMergedItem(int row, const TInputOptions& input, const TOutputOptions& output, bool lastChecked);
  void leaveOut(int row, const QString& text, const QString& reason);
  void onProgress(const ProgressInfo& info);
  void onTerminate(const TerminateInfo& info);
  void onRunEnded();
  void renderHook(HookInfo& hook);

  ItemList& m_items;
  TFFEncoder& m_encoder;
  BatchJournal m_journal;
  QStringList m_resumedOutputs;
  // Rows whose source changed since the run continued: they say so while they wait.
  std::vector<int> m_anewRows;

  // The queue's remaining time: what each kind of task does per second here,
  // and where each task stands.
  struct TaskPace {
    QString encoder;
    int width = 0;
    int height = 0;
    int64_t totalMicros = 0;
    int64_t positionMicros = 0;
    qint64 lastReportMs = -1;  // when the position last moved (or first told)
    int64_t keptMicros = 0;  // the pieces a run before finished
    bool ended = false;
  };
  std::vector<TaskPace> m_pace;
  ThroughputModel m_throughput;
  // What tasks cost beyond their pictures here: from a slot's freeing to the
  // first report of the task that takes it, and from a task's last report to
  // its end (seconds, summed over the tasks measured).
  std::vector<qint64> m_slotsFreedMs;
  double m_headSeconds = 0;
  int m_headsMeasured = 0;
  double m_tailSeconds = 0;
  int m_tailsMeasured = 0;
  QElapsedTimer m_runClock;
  int m_atOnce = 1;
  int64_t queueRemaining() const;
  const EncoderLookup& m_lookup;
  BatchState m_state;
  RunSettings m_settings;
  int m_demandThreads = 0;
  // Of each queued task, the length its finished pieces of the run before hold.
  std::vector<int64_t> m_keptByTask;
  bool m_running = false;
  QString m_statusText;
  int64_t m_remainingMicros = -1;

  // Each task's effect settings, copied from its row before the tasks start
  // (the task threads read these, never the items), with a renderer for each
  // of its workers, so that the old-film lines and clip drift on within each
  // output, a piece's pictures looking as they do in a whole run.
  struct TaskEffects {
    explicit TaskEffects(const TDVDItem& item);
    EffectSettings settings;
    std::mutex lock;
    std::map<int, std::unique_ptr<ItemEffectRenderer>> renderers;  // by HookInfo::Worker
  };
  std::vector<std::unique_ptr<TaskEffects>> m_effectsByTask;
  void addTaskEffects(const TDVDItem& item);
  // Each checked title's input with what is known of it, by row.
  std::vector<std::optional<OpenedTitle>> m_openedTitles;
  std::optional<KnownInput> knownInputOfRow(int row) const;
  TInputOptions inputOfRow(int row) const;
};

// The context with what a merge takes from its first checked row (that row's
// frame with square pixels and its frame rate) and from all of them (whether
// any is deep or HDR, so the joined output is 8-bit). Unchanged without a merge.
BuildContext withMergeLead(const BuildContext& context, const ItemList& items);

// Why a run cannot write into the output folder ("does not exist", "is not
// writable"); empty when it can. Asked once before a run, so that a folder
// that takes no files is told once instead of by every task.
QString outputFolderRefusal(const QString& folder);

// A DVD title's row, as opposed to a file's.
bool isDvdTitleItem(const TDVDItem& item);

// The tracks a merge keeps: the first checked row's chosen tracks, planned
// over every checked row for the container the joined output is written to.
// A title's streams not among those it was seen to carry (`opened`, by row)
// count as missing.
MergedTrackPlan mergedTracksOf(const ItemList& items, const std::vector<std::optional<OpenedTitle>>& opened);

// Opens a DVD title with the chapter retry (the prober opens it and decodes a
// picture), unless what the load found of it still holds, and names the input
// as the row's SourcePath. A title without chapters is left as it is. A chosen
// sound or subtitle the title turns out not to carry is left out of the input,
// with a line for the report in `notes`.
std::optional<OpenedTitle> openTitleInput(TDVDItem& item, QStringList* notes = nullptr);

// What the item's probe found of its source, for the transcoder to trust while
// the file is unchanged; none when the item holds no probe of a file.
std::optional<KnownInput> knownInputOf(const TDVDItem& item);

}  // namespace ferrowind
