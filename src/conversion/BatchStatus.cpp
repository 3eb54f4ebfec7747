/*
 * Holds the arithmetic, lookups and texts of a batch run, without touching any window or process.
 * The number of parallel tasks comes from a simple rule that the load-based one refines.
 * BatchState maps tasks to rows and back, with -1 for no match, and its lists are searched
 * linearly. Times are in microseconds, and a negative remaining time passes through the text
 * functions as unknown.
 */
#include "conversion/BatchStatus.h"

#include "common/Rounding.h"
#include "common/TimeText.h"
#include "conversion/SegmentPlan.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace ferrowind {

int tasksAtOnce(int batchCountPosition, int processors, int threadDemand, int taskCount) {
  int n = batchCountPosition <= 0 ? 10 : batchCountPosition;
  // The cut applies to explicit counts too: with 4 processors a demand of 12 exceeds 8 and leaves
  // at most 2 tasks, while a demand of 8 changes nothing.
  if (2 * processors < threadDemand && n > 2) n = 2;
  return std::max(0, std::min(n, taskCount));
}

int tasksAtOnce(int batchCountPosition, int processors, int threadDemand, const std::vector<TaskLoad>& tasks) {
  const int taskCount = static_cast<int>(tasks.size());
  const int byDemand = tasksAtOnce(batchCountPosition, processors, threadDemand, taskCount);
  if (batchCountPosition > 0 || taskCount == 0) return byDemand;
  // std::clamp below needs an upper bound of at least 1. The simple rule above has already used
  // the value as given.
  processors = std::max(1, processors);
  std::vector<int> busy;
  for (const TaskLoad& task : tasks) {
    const bool encodes = !task.videoEncoder.isEmpty() && task.videoEncoder != QLatin1String("copy");
    // A copy or a sound task keeps about one thread busy.
    const int threads = encodes ? usefulEncoderThreads(task.videoEncoder, task.pictureHeight) : 1;
    // One task counts as the whole machine at most, so the heaviest task fits within twice the
    // processors.
    busy.push_back(std::clamp(threads, 1, processors));
  }
  // Heaviest first, so that the count found holds whichever tasks happen to run together.
  std::sort(busy.begin(), busy.end(), std::greater<>());
  int fit = 0;
  // With 4 processors and loads of 4, 3, 2 and 1 the sums are 4, 7 and 9; 9 exceeds 8, so the loop
  // breaks before counting the third task and fit stays 2.
  for (int sum = 0; fit < std::min(taskCount, 10); ++fit) {
    sum += busy[size_t(fit)];
    if (sum > 2 * processors) break;
  }
  return std::max({byDemand, fit, 1});
}

QString remainingText(int64_t remainingMicros) {
  return remainingMicros < 0 ? QStringLiteral("??:??:??") : formatTimeText(remainingMicros);
}

int64_t estimateRemaining(int64_t totalMicros, int64_t doneMicros, int64_t elapsedMicros,
                          int64_t limitMicros) {
  int64_t remaining = totalMicros - doneMicros;
  if (remaining > 0) {
    // Nothing done or no time passed yet gives an undefined speed, which
    // rounds to the most negative value: "unknown".
    const double speed = double(doneMicros) / double(elapsedMicros);
    // 60 s left after 30 s done in 15 s means a speed of 2 and an estimate of 30 s.
    remaining = roundToInt64(double(remaining) / speed);
  }
  if (limitMicros > 0 && remaining > limitMicros) return -1;
  return remaining;
}

// Assigning a fresh state gives every field its default again, including the -1 of joinTask.
void BatchState::reset() { *this = BatchState(); }

bool BatchState::hasStarted(int task) const {
  return std::find(startedTasks.begin(), startedTasks.end(), task) != startedTasks.end();
}

int BatchState::rowOfTask(int task) const {
  return task >= 0 && task < int(taskToItem.size()) ? taskToItem[size_t(task)] : -1;
}

std::vector<int> BatchState::rowsOfTask(int task) const {
  std::vector<int> rows;
  const int first = rowOfTask(task);
  if (first < 0) return rows;
  rows.push_back(first);
  // The join task's first row comes from taskToItem; mergedRows holds just the others.
  if (task == joinTask) rows.insert(rows.end(), mergedRows.begin(), mergedRows.end());
  return rows;
}

// A row's own entry in taskToItem wins; only then do the merged rows lead to the join task.
int BatchState::taskOfRow(int row) const {
  const auto it = std::find(taskToItem.begin(), taskToItem.end(), row);
  if (it != taskToItem.end()) return int(it - taskToItem.begin());
  if (joinTask >= 0 && std::find(mergedRows.begin(), mergedRows.end(), row) != mergedRows.end()) return joinTask;
  return -1;
}

bool BatchState::hasFailed(int task) const {
  return std::find(failedTasks.begin(), failedTasks.end(), task) != failedTasks.end();
}

bool BatchState::hasEndedEarly(int task) const {
  return std::find(endedEarlyTasks.begin(), endedEarlyTasks.end(), task) != endedEarlyTasks.end();
}

bool BatchState::isStalled(int task) const {
  return std::find(stalledTasks.begin(), stalledTasks.end(), task) != stalledTasks.end();
}

bool endedEarly(int64_t writtenMicros, int64_t expectedMicros) {
  if (writtenMicros < 0 || expectedMicros <= 0) return false;
  const int64_t shortfall = expectedMicros - writtenMicros;
  // Both limits must be passed. Of 60 s expected, 5 % is 3 s, so 57 s still passes and 56 s is
  // early; of 20 s, the 2 s limit decides, so 18 s passes and 17 s is early.
  return shortfall > 2000000 && shortfall * 20 > expectedMicros;
}

QString endedEarlyText(int64_t writtenMicros, int64_t expectedMicros) {
  // To the nearest second: 0.9 s written is not "00:00:00" beside its 22 %.
  const auto nearestSecond = [](int64_t micros) { return (micros + 500000) / 1000000 * 1000000; };
  return QStringLiteral("ended early at %1 of %2")
      .arg(formatTimeText(nearestSecond(writtenMicros)), formatTimeText(nearestSecond(expectedMicros)));
}

int64_t processedAmount(const std::vector<int64_t>& plannedMicrosByTask, int task, int64_t positionMicros) {
  int64_t sum = 0;
  // With planned lengths of 10, 20 and 30 s, task 2 at 5 s gives 35 s. A task number past the list
  // adds up the whole list, and a position below zero adds nothing.
  for (int k = 0; k < task && k < int(plannedMicrosByTask.size()); ++k) sum += plannedMicrosByTask[size_t(k)];
  if (positionMicros > 0) sum += positionMicros;
  return sum;
}

QString batchStatusText(int gaugePercent, int currentTask, int taskCount, double fps,
                        int64_t elapsedMicros, int64_t remainingMicros) {
  // Tasks count from 0 inside and from 1 in the text. The frame rate is cut, not rounded: 29.97
  // shows as 29.
  return QStringLiteral("%1%,  CurrentTask:%2/%3,  FPS: %4,  Elapsed time: %5,/ Remaining time: %6")
      .arg(gaugePercent)
      .arg(currentTask + 1)
      .arg(taskCount)
      .arg(int(fps))
      .arg(formatTimeText(elapsedMicros), remainingText(remainingMicros));
}

QString queueRemainingText(int64_t remainingMicros) {
  return QStringLiteral("All tasks: %1 left").arg(remainingText(remainingMicros));
}

QString rowProgressText(int64_t elapsedMicros, int64_t remainingMicros) {
  return QStringLiteral("Elapsed time: %1   Remaining time: %2")
      .arg(formatTimeText(elapsedMicros), remainingText(remainingMicros));
}

QString titleOpenErrorText(const QString& lastError) { return QStringLiteral("Title open error: ") + lastError; }

QString cannotConvertText(const QString& lastError) {
  return QStringLiteral("Cannot do convert, Error: ") + lastError;
}

QString taskFailedText(const QString& outputFileName) {
  return QStringLiteral("Title ") + outputFileName +
         QStringLiteral(" can not be convert, click 'Ok' button continue.");
}

QStringList completionActionCaptions() {
  // The order must match CompletionAction, whose values serve as positions in this list.
  return {QStringLiteral("No Action"),        QStringLiteral("Exit"),
          QStringLiteral("Open Destination Folder"), QStringLiteral("Exit and Open Destination Folder"),
          QStringLiteral("Restart Computer"), QStringLiteral("Shut Down")};
}

QString openFolderQuestion(int finishedRows) {
  // With no finished rows the text stays empty and the question stands alone.
  QString text;
  if (finishedRows == 1) {
    text = QStringLiteral("1 task has finished.");
  } else if (finishedRows > 1) {
    text = QString::number(finishedRows) + QStringLiteral(" tasks have finished.");
  }
  return text + QStringLiteral("\rDo you want to open the output folder?");
}

QString mergeTipText() {
  return QStringLiteral(
      "1.After activate the \"Merge into one file\", all of selected items \r  will be merged to one video "
      "file. \r2.If you have used video cutting, this function will be disabled.");
}

}  // namespace ferrowind
