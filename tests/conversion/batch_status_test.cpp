#include "conversion/BatchStatus.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Position 0 stands for 10, a demand over twice the processors lowers the count to at most 2, and
// the number of tasks caps the result. The lowering leaves position 1 at 1 under a demand of 24,
// and the cap gives 0 for an empty batch.
TEST(BatchStatus, TasksAtOnceFollowTheBatchCountAndTheThreadDemand) {
  const struct {
    int position, processors, demand, tasks, expected;
  } cases[] = {
      {0, 4, 24, 3, 2},   // Auto, three libx264 .mkv items on 4 processors: demand 24 > 8
      {0, 4, 8, 3, 3},    // demand within twice the processors
      {0, 4, 0, 20, 10},  // Auto means 10
      {1, 4, 24, 3, 1},   // one at a time stays one
      {2, 1, 9, 5, 2},
      {5, 2, 5, 8, 2},    // 2 * 2 < 5
      {5, 2, 4, 8, 5},
      {3, 8, 0, 1, 1},    // never more than the tasks
      {0, 4, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tasksAtOnce(c.position, c.processors, c.demand, c.tasks), c.expected)
        << c.position << " " << c.processors << " " << c.demand << " " << c.tasks;
  }
}

// Here the encoder and height of the tasks let Auto go above the flat 2 of the demand rule. On 15
// processors a demand of 240 exceeds 30, yet eight libx264 tasks give 4 at 720 lines and 3 at
// 1080. An explicit position is not raised this way: 5 still falls to 2.
TEST(BatchStatus, AutoFillsTheMachineWithWhatEachEncoderKeepsBusy) {
  const auto many = [](int count, const char* encoder, int height) {
    return std::vector<TaskLoad>(size_t(count), TaskLoad{QString::fromLatin1(encoder), height});
  };
  std::vector<TaskLoad> mixed = many(2, "libx265", 1080);
  const auto x264 = many(6, "libx264", 720);
  mixed.insert(mixed.end(), x264.begin(), x264.end());
  const struct {
    const char* what;
    int position, processors, demand;
    std::vector<TaskLoad> tasks;
    int expected;
  } cases[] = {
      {"three x264 .mkv items on 4 processors", 0, 4, 24, many(3, "libx264", 480), 2},
      {"8 short x264 720p clips on 15", 0, 15, 240, many(8, "libx264", 720), 4},
      {"x264 1080p keeps more threads busy", 0, 15, 240, many(8, "libx264", 1080), 3},
      {"mixed encoders, the heaviest counted first", 0, 15, 240, mixed, 4},
      {"light encoders: still at most 10", 0, 15, 400, many(12, "mpeg4", 480), 10},
      {"x265 480p", 0, 15, 200, many(12, "libx265", 480), 7},
      {"stream copies: as the demand allows", 0, 15, 0, many(12, "copy", 480), 10},
      {"a single task", 0, 15, 30, many(1, "libx264", 1080), 1},
      {"2 processors: never fewer than the demand rule's 2", 0, 2, 32, many(8, "libx264", 720), 2},
      {"explicit one at a time", 1, 15, 240, many(8, "libx264", 720), 1},
      {"explicit 2", 2, 15, 240, many(8, "libx264", 720), 2},
      {"explicit 5 cut by the demand", 5, 15, 240, many(8, "libx264", 720), 2},
      {"no tasks", 0, 15, 0, {}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tasksAtOnce(c.position, c.processors, c.demand, c.tasks), c.expected) << c.what;
  }
}

// The index is zero-based and the running task's own length is left out: 10 s + 5 s + 2 s = 17 s.
// A position below zero counts as zero.
TEST(BatchStatus, ProcessedIsThePlannedLengthsBeforeTheTaskAndItsPosition) {
  EXPECT_EQ(processedAmount({10000000, 5000000, 7000000}, 2, 2000000), 17000000);
  EXPECT_EQ(processedAmount({10000000, 5000000}, 0, 0), 0);
  EXPECT_EQ(processedAmount({10000000, 5000000}, 1, -5), 10000000);
}

TEST(BatchStatus, RemainingTimeIsUnknownUntilSomethingIsDoneAndBeyondADay) {
  // With nothing done there is no speed to extrapolate from, so even 5 s of elapsed time gives no
  // estimate.
  EXPECT_EQ(remainingText(estimateRemaining(60000000, 0, 0)), "??:??:??");
  EXPECT_EQ(remainingText(estimateRemaining(60000000, 0, 5000000)), "??:??:??");
  // Half done in 10 s: 10 s left.
  EXPECT_EQ(remainingText(estimateRemaining(60000000, 30000000, 10000000)), "00:00:10");
  EXPECT_EQ(remainingText(estimateRemaining(60000000, 60000000, 10000000)), "00:00:00");
  // Limit of a row: more than 24 hours left is unknown.
  const int64_t day = 86400000000LL;
  // One second of media took one second, so three days leave 259199 s, over the limit of 86400 s.
  // A single day leaves 86399 s, just under it.
  EXPECT_EQ(estimateRemaining(day * 3, 1000000, 1000000, day), -1);
  EXPECT_EQ(remainingText(estimateRemaining(day, 1000000, 1000000, day)), "23:59:59");
}

// The task index goes in zero-based and is shown from one, and the frame rate is cut, not rounded:
// 24.7 reads 24.
TEST(BatchStatus, TextsOfTheRun) {
  EXPECT_EQ(batchStatusText(0, 1, 3, 24.7, 61000000, -1),
            "0%,  CurrentTask:2/3,  FPS: 24,  Elapsed time: 00:01:01,/ Remaining time: ??:??:??");
  EXPECT_EQ(rowProgressText(5000000, 3600000000LL),
            "Elapsed time: 00:00:05   Remaining time: 01:00:00");
  EXPECT_EQ(titleOpenErrorText("No such file"), "Title open error: No such file");
  EXPECT_EQ(cannotConvertText("Unknown encoder 'x'"), "Cannot do convert, Error: Unknown encoder 'x'");
  EXPECT_EQ(taskFailedText("/out/a.mp4"), "Title /out/a.mp4 can not be convert, click 'Ok' button continue.");
  EXPECT_EQ(openFolderQuestion(2), "2 tasks have finished.\rDo you want to open the output folder?");
  EXPECT_EQ(openFolderQuestion(1), "1 task has finished.\rDo you want to open the output folder?");
  EXPECT_EQ(openFolderQuestion(0), "\rDo you want to open the output folder?");
  EXPECT_EQ(completionActionCaptions().size(), 6);
  EXPECT_EQ(completionActionCaptions().at(3), "Exit and Open Destination Folder");
}

// Short by more than 2 s and by more than 5 %: both, or it is the ordinary
// slack of an encode (a frame less, a rounded sound block).
TEST(BatchStatus, AnOutputEndedEarlyOnlyWhenShortByBoth2SecondsAnd5Percent) {
  const struct {
    int64_t written, expected;
    bool early;
  } cases[] = {
      {60000000, 60000000, false},  // whole
      {57500000, 60000000, false},  // 2.5 s but 4.2 %
      {56900000, 60000000, true},   // 3.1 s and 5.2 %
      {57100000, 60000000, false},  // 2.9 s but 4.8 %
      {2500000, 4000000, false},    // 37.5 % but 1.5 s
      {1900000, 4000000, true},     // 2.1 s and 52 %
      {-1, 60000000, false},        // length unknown: not judged
      {0, 0, false},                // nothing expected
      {0, 60000000, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(endedEarly(c.written, c.expected), c.early) << c.written << " of " << c.expected;
  }
  // These times are rounded to the nearest second: 12.4 s reads 12 and 0.9 s reads 1.
  EXPECT_EQ(endedEarlyText(12400000, 3600000000LL), "ended early at 00:00:12 of 01:00:00");
  EXPECT_EQ(endedEarlyText(900000, 4000000), "ended early at 00:00:01 of 00:00:04");
}

// taskToItem is indexed by task and holds rows, so rows without a task, such as 1 here, may lie
// between. Both lookups answer -1 when nothing matches, including for a task number outside the
// vector. hasStarted takes a task number, not a row.
TEST(BatchStatus, TaskAndRowLookups) {
  BatchState state;
  state.taskToItem = {0, 2, 5};
  EXPECT_EQ(state.rowOfTask(1), 2);
  EXPECT_EQ(state.rowOfTask(3), -1);
  EXPECT_EQ(state.rowOfTask(-1), -1);
  EXPECT_EQ(state.taskOfRow(5), 2);
  EXPECT_EQ(state.taskOfRow(1), -1);
  state.startedTasks = {1};
  EXPECT_TRUE(state.hasStarted(1));
  EXPECT_FALSE(state.hasStarted(0));
  state.reset();
  EXPECT_TRUE(state.taskToItem.empty());
  EXPECT_EQ(state.joinTask, -1);
}

}  // namespace
