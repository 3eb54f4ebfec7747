#include "conversion/QueueEta.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TEST(QueueEta, RunningTasksAndTheWaitingOnesAreScheduledOverTheSlots) {
  ThroughputModel model;
  model.record("libx265", 1920, 1080, 500, 10.0);  // 50 pictures a second
  model.record("libx264", 1280, 720, 1000, 10.0);  // 100
  // Four 60 s tasks of 1500 pictures, one half done, two at a time: the
  // running ones end at 15 s and 30 s, the waiting ones take 30 s each after.
  std::vector<EtaTask> tasks{{"libx265", 1920, 1080, 1500, 750, true},
                             {"libx265", 1920, 1080, 1500, 0, true},
                             {"libx265", 1920, 1080, 1500, 0, false},
                             {"libx265", 1920, 1080, 1500, 0, false}};
  EXPECT_EQ(queueRemainingMicros(tasks, model, 2), 60 * 1000000LL);
  EXPECT_EQ(queueRemainingMicros(tasks, model, 4), 30 * 1000000LL);
  // The count lowered to one: the waiting ones follow the last running one.
  EXPECT_EQ(queueRemainingMicros(tasks, model, 1), 90 * 1000000LL);
  // What each task costs beyond its pictures holds its slot too: running
  // ones end at 20 s and 35 s, the waiting ones take 35 s each after.
  for (EtaTask& task : tasks) task.fixedSeconds = 5;
  EXPECT_EQ(queueRemainingMicros(tasks, model, 2), 70 * 1000000LL);
  for (EtaTask& task : tasks) task.fixedSeconds = 0;
  // Finished tasks cost nothing.
  tasks[0].donePictures = 1500;
  tasks[0].running = false;
  EXPECT_EQ(queueRemainingMicros(tasks, model, 2), 60 * 1000000LL);
}

TEST(QueueEta, AnUnseenKindIsTakenFromThePixelRateAndNothingKnownIsUnknown) {
  ThroughputModel model;
  EXPECT_EQ(queueRemainingMicros({{"libx265", 1920, 1080, 100, 0, true}}, model, 1), -1);
  model.record("libx265", 1920, 1080, 500, 10.0);
  // The same encoder at a quarter of the area: four times the pictures.
  EXPECT_NEAR(model.picturesPerSecond("libx265", 960, 540), 200.0, 1e-9);
  // Another encoder: the pixel rate of all measured.
  EXPECT_NEAR(model.picturesPerSecond("libsvtav1", 1920, 1080), 50.0, 1e-9);
  model.record("libx265", 1920, 1080, 0, 5.0);  // nothing encoded: ignored
  EXPECT_NEAR(model.picturesPerSecond("libx265", 1920, 1080), 50.0, 1e-9);
}

}  // namespace
