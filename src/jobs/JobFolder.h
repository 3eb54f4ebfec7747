#pragma once

#include "jobs/JobFile.h"
#include "sources/ItemList.h"

#include <QString>

#include <vector>

namespace ferrowind {

// The checked rows as jobs: one a row, or a single job holding every checked
// row when the context merges them (a merge makes one output). Names are
// "0001-clip" and so on, in the rows' order; the version is this program's.
std::vector<FarmJob> jobsOfBatch(const ItemList& items, const BuildContext& context, int stallSeconds);

// The jobs of a task cut apart, in place of its whole job `whole`: one a
// piece ("0002-film-piece-03"), one for its sound ("0002-film-sound"), and
// the join ("0002-film-join") that needs them all, each with the whole job's
// items and context.
std::vector<FarmJob> jobsOfCutTask(const FarmJob& whole, const CutPlan& cut);

// Writes `folder` (made when absent; refused when it holds jobs already, so
// that two batches never mix): NAME.json for each job, "jobs.txt" with one
// command line a job that GNU parallel runs as it is, "join.txt" with the
// lines of the joins, which run once every job of "jobs.txt" has ended well
// (empty when nothing is cut), and "slurm.sh" that submits "jobs.txt" as a
// Slurm array and the joins after it. `folder` must be an absolute path.
bool writeJobFolder(const QString& folder, const std::vector<FarmJob>& jobs, QString* error);

// The command line that runs a job file: ferrowind-cli run-job PATH, quoted
// for the shell.
QString runJobCommandLine(const QString& jobPath);

}  // namespace ferrowind
