/*
 * Finds a batch that stopped before all its tasks were done and turns its journal back into rows
 * and choices that a new run can take. findUnfinishedBatch picks the newest usable journal, and
 * its result goes to recordedBatchOf, which rebuilds the list or gives up with an error text.
 * recordedSettingsJson writes the two keys, Context and BatchCount, that recordedBatchOf reads, so
 * both must change together.
 */
#include "conversion/UnfinishedBatch.h"

#include "conversion/BatchFolderLock.h"
#include "conversion/BuildContextJson.h"
#include "conversion/ItemJsonIo.h"
#include "dvdtitles/DvdInputText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace ferrowind {

std::optional<UnfinishedBatch> findUnfinishedBatch(const QStringList& folders) {
  std::optional<UnfinishedBatch> newest;
  QDateTime newestWritten;
  QStringList seen;
  for (const QString& each : folders) {
    if (each.isEmpty()) continue;
    // An empty entry is skipped above since QDir would take it for the current directory. Cleaning
    // makes "/out" and "/out/" one folder, so its journal is read once.
    const QString folder = QDir::cleanPath(QDir(each).absolutePath());
    if (seen.contains(folder)) continue;
    seen << folder;
    const QFileInfo journal(resumeStatePath(folder));
    if (!journal.isFile() || batchRunsIn(folder)) continue;
    std::optional<ResumeState> state = readResumeState(journal.absoluteFilePath(), nullptr);
    if (!state) continue;
    const bool workLeft =
        std::any_of(state->tasks.begin(), state->tasks.end(), [](const TaskState& task) { return !task.finished; });
    if (!workLeft) continue;
    // On equal times the folder listed first stays, so the order of the folders breaks ties.
    if (newest && journal.lastModified() <= newestWritten) continue;
    newestWritten = journal.lastModified();
    newest = UnfinishedBatch{folder, std::move(*state)};
  }
  return newest;
}

QJsonObject recordedSettingsJson(const BuildContext& context, int batchCountPosition) {
  return QJsonObject{{"Context", contextToJson(context)}, {"BatchCount", batchCountPosition}};
}

std::optional<RecordedBatch> recordedBatchOf(const UnfinishedBatch& batch, QString* errorText) {
  auto fail = [&](const QString& text) -> std::optional<RecordedBatch> {
    if (errorText) *errorText = text;
    return std::nullopt;
  };
  RecordedBatch recorded;
  const QJsonObject settings = batch.state.settings;
  if (!settings.value("Context").isObject()) return fail(QStringLiteral("the journal records no choices"));
  QString error;
  if (!contextFromJson(settings.value("Context").toObject(), &recorded.context, &error)) return fail(error);
  // The journal lies in the folder the batch wrote to, whatever spelling it was given.
  recorded.context.OutputFolder = batch.folder + QLatin1Char('/');
  recorded.context.Processors = 1;
  recorded.dvdMode = recorded.context.DvdMode;
  // A missing or non-numeric count reads as 0 and a negative one is raised to 0, so -3 becomes 0.
  recorded.batchCountPosition = std::max(0, settings.value("BatchCount").toInt(0));
  const QJsonArray list = batch.state.items.value("list").toArray();
  if (list.isEmpty()) return fail(QStringLiteral("the journal records no list"));
  for (qsizetype row = 0; row < list.size(); ++row) {
    auto item = std::make_unique<TDVDItem>();
    if (!list[row].isObject() || !itemFromJson(list[row].toObject(), item.get(), &error)) {
      return fail(QStringLiteral("row %1 of the journal: %2").arg(row + 1).arg(error));
    }
    // A title's record names its disc only inside its input text.
    if (item->TitleNumber > 0) {
      // Text that does not parse leaves DvdSource as itemFromJson set it, and the row is still
      // kept.
      if (const std::optional<DvdInput> input = parseDvdInputText(item->SourcePath, nullptr)) {
        item->DvdSource = input->source;
      }
    }
    recorded.items.push_back(std::move(item));
  }
  recorded.changedSources = checkResumeState(batch.state, batch.folder).changedSources;
  return recorded;
}

}  // namespace ferrowind
