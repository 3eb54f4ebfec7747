#pragma once

#include "conversion/ResumeJournal.h"
#include "conversion/SegmentPlan.h"
#include "media/transcode/EncoderTaskRun.h"
#include "media/transcode/SourcePictureScan.h"

#include <memory>
#include <vector>

namespace ferrowind {

// A task cut into pieces: each piece encoded by a worker of its own into a
// part that is kept when it is finished (and recorded in the journal), the
// whole sound by one more worker, then the parts joined by stream copy into
// the task's part file, which gets its final name as a whole run's does.
struct SegmentedTaskSetup {
  // As for a whole run: program, niceness, the task's part file and final
  // name with its naming rule, stall limit and progress reports. Its plan's
  // expected length is the task's.
  TaskRunSetup whole;
  EncoderInput input;
  TOutputOptions output;
  EncoderPlanServices services;
  std::vector<Segment> segments;  // as planned now; a journal's own are kept when it has them
  SegmentWorkers workers;
  bool constantRate = false;  // the source's pictures are evenly spaced
  // A DVD title's pictures as its clock and bytes place them (the task's
  // pictures from its first on); empty for a file.
  std::vector<TitlePicture> titlePictures;
  bool titleCountStamped = false;  // see scanTitlePictures
  bool withSound = true;
  // Where the finished pieces are recorded; none: nothing is kept past the run.
  std::shared_ptr<ResumeJournal> journal;
  int journalIndex = -1;
};

TaskOutcome runSegmentedTask(const SegmentedTaskSetup& setup, TaskControl& control);

// Removes the parts a task's journal entry names (its pieces and its sound).
void removeTaskParts(const QString& folder, const TaskState& task);

}  // namespace ferrowind
