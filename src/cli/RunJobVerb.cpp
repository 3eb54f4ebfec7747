#include "media/addvideo/AddVideoFiles.h"
#include "cli/BatchRun.h"
#include "cli/CliVerbs.h"
#include "common/ProgramLayout.h"
#include "conversion/ItemJsonIo.h"
#include "jobs/JobFile.h"
#include "jobs/JobProgress.h"
#include "media/transcode/MediaLoader.h"
#include "profiles/FormatCatalogue.h"
#include "settings/AppSettings.h"

#include <QFileInfo>
#include <QThread>

namespace {

using namespace ferrowind;

// The job's items as this host sees them: each source probed here (so the
// transcoder knows how the file stores its picture and may trust the probe
// while the file is unchanged), then given every field the job recorded.
bool itemsOfJob(const FarmJob& job, const std::vector<TFormat>& catalogue, ItemList& items, QString* error) {
  for (const QJsonObject& json : job.items) {
    auto item = std::make_unique<TDVDItem>();
    if (!itemFromJson(json, item.get(), error)) return false;
    ItemList probed;
    const AddFilesResult added = addVideoFiles(probed, {item->SourcePath}, catalogue, 0, {}, Thumbnail::Skip);
    if (!added.skipped.empty() || probed.isEmpty()) {
      *error = QStringLiteral("this host cannot read the source %1: %2")
                   .arg(item->SourcePath,
                        added.skipped.empty() ? QStringLiteral("it was not added") : fileSkipText(added.skipped.front().reason));
      return false;
    }
    const TDVDItem& seen = *probed.at(0);
    item->SourceProbe = seen.SourceProbe;
    item->SourcePicture = seen.SourcePicture;
    item->Checked = true;
    items.add(std::move(item));
  }
  return true;
}

// Runs one job of a job folder to its output. A finished job whose output is
// still there is not run again; a job another process runs now is refused.
int runRunJobVerb(const cli::ParsedOptions& options) {
  if (options.operands.size() != 1) return cli::fail(cli::usageLines(QStringLiteral("run-job")));
  const QString jobPath = QFileInfo(options.operands.front()).absoluteFilePath();
  QString error;
  FarmJob job;
  if (!readJobFile(jobPath, &job, &error)) return cli::fail(error);
  const QString refusal = versionRefusal(job);
  if (!refusal.isEmpty()) return cli::fail(refusal);

  JobRunLock lock;
  if (!lock.acquire(jobPath, &error)) {
    return cli::fail(error.isEmpty() ? QStringLiteral("job %1 is running elsewhere (its lock is held)").arg(job.name) : error);
  }
  if (const std::optional<JobOutput> done = finishedOutput(jobPath)) {
    cli::printOut(done->path + QLatin1Char('\n'));
    cli::printErr(QStringLiteral("job %1 is done already: %2\n").arg(job.name, done->path));
    return 0;
  }

  if (!media::locateFfmpeg(pluginFolder(), &error)) return cli::fail(error);
  const CatalogueLoadResult catalogue = loadCatalogue(dataFolder() + QStringLiteral("format.dat"));
  if (!catalogue.ok) return cli::fail(catalogue.error);
  ItemList items;
  if (!itemsOfJob(job, catalogue.profiles, items, &error)) return cli::fail(QStringLiteral("job %1: %2").arg(job.name, error));
  const QString folderRefusal = outputFolderRefusal(job.context.OutputFolder);
  if (!folderRefusal.isEmpty()) {
    return cli::fail(QStringLiteral("the output folder %1 %2").arg(job.context.OutputFolder, folderRefusal));
  }

  BuildContext context = job.context;
  context.Processors = QThread::idealThreadCount();  // this host's, as its affinity allows
  RunSettings run;
  run.priority = threadPriorityAt(settings::threadMode());
  QStringList outputs;
  const int status = cli::runBatchToEnd(items, context, run, job.stallSeconds, 0, &outputs);
  if (status != 0) return status;
  if (outputs.size() != 1) return cli::fail(QStringLiteral("job %1 made %2 outputs instead of one").arg(job.name).arg(outputs.size()));
  if (!recordFinished(jobPath, JobOutput{outputs.front(), QFileInfo(outputs.front()).size()}, &error)) return cli::fail(error);
  return 0;
}

}  // namespace

static ferrowind::cli::VerbRegistration kRunJob("run-job", &runRunJobVerb);
