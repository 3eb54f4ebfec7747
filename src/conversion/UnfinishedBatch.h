#pragma once

#include "conversion/BuildContext.h"
#include "conversion/ResumeState.h"
#include "sources/TDVDItem.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ferrowind {

// A batch that a kill, a crash or a power cut stopped, as the journal in its
// output folder tells it: what the window offers to continue when it starts.
struct UnfinishedBatch {
  QString folder;
  ResumeState state;
};

// The most recently written journal among the folders' that has a task left
// to do and that no batch running now holds (`batchRunsIn`); none when no
// folder has one. A journal that does not read is passed over.
std::optional<UnfinishedBatch> findUnfinishedBatch(const QStringList& folders);

// The list and the choices a batch ran with, for the run that continues it.
struct RecordedBatch {
  std::vector<std::unique_ptr<TDVDItem>> items;  // every row, checked as it was
  bool dvdMode = false;
  BuildContext context;  // Processors left at 1: the machine that continues counts its own
  int batchCountPosition = 0;
  // Sources whose size, time or identity changed since: their tasks start anew.
  QStringList changedSources;
};
// Nullopt with an error text for a journal that holds no list to restore (a
// batch of the command line's own sources records them as well, so only a
// damaged journal has none).
std::optional<RecordedBatch> recordedBatchOf(const UnfinishedBatch& batch, QString* errorText);

// The journal's settings: the context under the main window's control names
// and the batch count, as `recordedBatchOf` reads them back.
QJsonObject recordedSettingsJson(const BuildContext& context, int batchCountPosition);

// What the row of a changed source says until its task starts.
inline constexpr auto kConvertedAnewText = "Changed since the last run: converted anew";

}  // namespace ferrowind
