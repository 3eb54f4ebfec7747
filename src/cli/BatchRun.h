#pragma once

#include "media/batch/BatchRunner.h"

#include <QStringList>

namespace ferrowind::cli {

// Runs the checked rows with the batch runner to the end, telling progress,
// failures and outputs as convert does (the outputs on stdout, the rest on
// stderr), and returns the exit status: 0 only when every task finished whole
// and nothing was left out (`leftOut` counts files that never became a task),
// 1 otherwise, 128 + the signal when a stop signal ended it. On 0 the outputs
// made come back in `finishedOutputs`.
int runBatchToEnd(ItemList& items, const BuildContext& context, const RunSettings& run, int stallSeconds, int leftOut,
                  QStringList* finishedOutputs = nullptr);

// Writes the checked rows as a job folder instead of converting them (see
// BatchJobs.h: long tasks as their pieces, the sound and the join, cut by
// `run`'s threshold) and says where; the status as runBatchToEnd's.
int emitJobFolder(const ItemList& items, const BuildContext& context, const RunSettings& run, int stallSeconds,
                  const QString& folder, int leftOut);

}  // namespace ferrowind::cli
