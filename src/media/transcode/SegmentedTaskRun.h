#pragma once

#include "conversion/ResumeJournal.h"
#include "conversion/SegmentPlan.h"
#include "conversion/SegmentShare.h"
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

// The pieces as the task's workers run them: the planned spans with each
// piece's bit rate (its share of the task's) and lead.
std::vector<SegmentState> segmentStatesOf(const SegmentedTaskSetup& setup);

// The names under which a cut task's finished parts are kept in its output
// folder (names no clean-up of parts removes): ".BASE.ferrowind-piece-K-WORD.nut"
// and ".BASE.ferrowind-sound-WORD.mka", WORD random for a run here.
QString piecePartName(const QString& base, size_t piece, const QString& word);
QString soundPartName(const QString& base, const QString& word);

// One share of a cut task, run apart from the others (a job of a job
// folder), with the same workers a whole cut run uses: a piece or the sound
// is encoded into its part, which takes the share's part name (that name must
// be free) and is the outcome's written file; the join checks every part
// against its record (size and short hash), names the ones missing or
// changed and refuses, or joins them into the task's part file, which gets
// its final name as a whole run's does. The parts stay: whoever recorded
// them removes them once the output is recorded.
TaskOutcome runSegmentShare(const SegmentedTaskSetup& setup, const SegmentShare& share, TaskControl& control);

// Removes the parts a task's journal entry names (its pieces and its sound).
void removeTaskParts(const QString& folder, const TaskState& task);

}  // namespace ferrowind
