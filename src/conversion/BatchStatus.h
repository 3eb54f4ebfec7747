#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace ferrowind {

// The bookkeeping of one conversion run: which task converts which row, what
// has been processed, and the status texts the timer writes. Plain data and
// functions, so the window and the command line share one behaviour.

// How many tasks run at once: the batch count position (0 = "Auto" = 10),
// cut to 2 when the encoders would want far more threads than the machine
// has, and never more than the tasks there are.
int tasksAtOnce(int batchCountPosition, int processors, int threadDemand, int taskCount);

// What one task asks of the machine: its video encoder ("libx264"; empty or
// "copy" for none) at the height it encodes.
struct TaskLoad {
  QString videoEncoder;
  int pictureHeight = 0;
};

// As above, but "Auto" weighs what each encoder keeps busy at its picture
// size instead of a whole machine per task: as many tasks as keep the busy
// threads within twice the processors (counting the heaviest tasks first, at
// most 10), and never fewer than the rule above gives. A short task's start,
// probe and final move run on one thread, so a machine full of them needs
// more tasks than one encoder's threads suggest. Explicit counts are kept.
int tasksAtOnce(int batchCountPosition, int processors, int threadDemand, const std::vector<TaskLoad>& tasks);


// "??:??:??" for an unknown (negative) remaining time, else HH:MM:SS.
QString remainingText(int64_t remainingMicros);

// Remaining time of a run or a row: what is left, at the speed so far.
// Negative when nothing is known yet. `limitMicros` > 0 turns longer
// estimates into unknown.
int64_t estimateRemaining(int64_t totalMicros, int64_t doneMicros, int64_t elapsedMicros,
                          int64_t limitMicros = 0);

struct BatchState {
  std::vector<int> taskToItem;      // entry k: the row whose options made task k
  std::vector<int> mergedRows;      // the rows after the first that feed the join task
  std::vector<int> startedTasks;    // tasks that reported progress, in order
  std::vector<int> failedTasks;
  std::vector<int> endedEarlyTasks;   // finished, but the output is short
  std::vector<int> stalledTasks;      // not responding now
  int64_t batchTotalMicros = 0;
  int64_t processedMicros = 0;
  int64_t batchElapsedMicros = 0;
  int currentTask = 0;
  double currentFps = 0;
  int threadDemand = 0;
  int joinTask = -1;
  bool cancelled = false;
  QString lastOutput;

  void reset();
  bool hasStarted(int task) const;
  bool hasFailed(int task) const;
  bool hasEndedEarly(int task) const;
  bool isStalled(int task) const;
  // The row of a task, -1 when the task is unknown.
  int rowOfTask(int task) const;
  // Every row a task converts: its own, and for the join task the merged rows.
  std::vector<int> rowsOfTask(int task) const;
  // The task of a row, -1 when the row has none.
  int taskOfRow(int row) const;
};

// Processed amount after a progress report of task `task` at `positionMicros`:
// the planned lengths of the tasks before it plus the position.
int64_t processedAmount(const std::vector<int64_t>& plannedMicrosByTask, int task, int64_t positionMicros);

// The status line of the batch.
QString batchStatusText(int gaugePercent, int currentTask, int taskCount, double fps,
                        int64_t elapsedMicros, int64_t remainingMicros);
// The progress text of a running row.
// The whole queue's remaining time as the window shows it while a batch runs:
// "All tasks: 00:01:23 left", or "??:??:??" while it cannot be told.
QString queueRemainingText(int64_t remainingMicros);
QString rowProgressText(int64_t elapsedMicros, int64_t remainingMicros);
inline const char* kWaitingText = "Waiting...";
// The progress text of a row whose task failed.
inline const char* kFailedText = "Failed";
// The progress text of a row whose worker made no progress for a while.
inline const char* kNotRespondingText = "not responding";

// Whether an output of `writtenMicros` falls short of the `expectedMicros` it
// was to have by more than 2 s and 5 %: the input ended early (cut, replaced,
// an incomplete download, a damaged disc). An unknown length is not judged.
bool endedEarly(int64_t writtenMicros, int64_t expectedMicros);
// "ended early at 00:00:12 of 00:01:00"
QString endedEarlyText(int64_t writtenMicros, int64_t expectedMicros);

// Failure and information texts of a run.
QString titleOpenErrorText(const QString& lastError);
QString cannotConvertText(const QString& lastError);
QString taskFailedText(const QString& outputFileName);
inline const char* kNothingToConvertText = "Please select the files you want to rip!";

// Completion actions, in the order of the menu and the options dialog's combo.
enum class CompletionAction { NoAction = 0, Exit, OpenFolder, ExitAndOpenFolder, Restart, ShutDown };
QStringList completionActionCaptions();
// "2 tasks have finished.\rDo you want to open the output folder?"
QString openFolderQuestion(int finishedRows);

// The merge tip shown the first time "Merge into one file" is ticked.
QString mergeTipText();

}  // namespace ferrowind
