#pragma once

#include "jobs/JobFile.h"
#include "media/batch/BatchRunner.h"

#include <vector>

namespace ferrowind {

// The checked rows as jobs for other machines (see jobsOfBatch), where each
// task that is longer than the segmenting threshold and may be cut is written
// as one job a piece, one for its sound and a join that needs them: the
// pieces planned here once, on the source's key pictures, as a run here plans
// them. Converts nothing and writes nothing; the rows are left as they are.
std::vector<FarmJob> batchJobs(const ItemList& items, const BuildContext& context, int stallSeconds,
                               const RunSettings& settings);

}  // namespace ferrowind
