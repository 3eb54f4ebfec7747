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

#include <QDir>
#include <QFile>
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

QString jobPathOf(const QString& jobPath, const QString& name) {
  return QFileInfo(jobPath).dir().absoluteFilePath(name + QStringLiteral(".json"));
}

// The part a join takes from its `k`-th need: a piece's, then the sound's.
WrittenPart& neededPart(SegmentShare& join, qsizetype k) {
  return k < qsizetype(join.segments.size()) ? join.segments[size_t(k)].part : join.sound;
}

// A join's parts as the jobs that wrote them recorded them (name, size, short
// hash). False with the jobs whose part is missing or changed named in
// `missing`.
bool recordedParts(const QString& jobPath, FarmJob& job, QStringList* missing) {
  const QDir folder(job.context.OutputFolder);
  for (qsizetype k = 0; k < job.needs.size(); ++k) {
    WrittenPart* part = &neededPart(*job.share, k);
    const QString expected = folder.absoluteFilePath(part->fileName);
    const std::optional<JobOutput> done = finishedOutput(jobPathOf(jobPath, job.needs[k]));
    if (!done || done->path != expected || done->shortHash.isEmpty()) {
      *missing << QStringLiteral("%1 (%2)").arg(job.needs[k], expected);
      continue;
    }
    part->sizeBytes = done->size;
    part->shortHash = done->shortHash;
  }
  return missing->isEmpty();
}

// After the join is recorded: the jobs it joined are recorded as done with
// its output (so running them again does nothing), then their parts go.
// Safe to repeat after a run killed in the middle.
void settleJoin(const QString& jobPath, FarmJob job, const JobOutput& output) {
  const QDir folder(job.context.OutputFolder);
  QString error;
  for (const QString& need : job.needs) {
    const std::optional<JobOutput> done = finishedOutput(jobPathOf(jobPath, need));
    if (!done || done->path != output.path) recordFinished(jobPathOf(jobPath, need), output, &error);
  }
  for (qsizetype k = 0; k < job.needs.size(); ++k) {
    const QString part = folder.absoluteFilePath(neededPart(*job.share, k).fileName);
    if (part != output.path) QFile::remove(part);
  }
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
    if (isJoinJob(job)) settleJoin(jobPath, job, *done);
    cli::printOut(done->path + QLatin1Char('\n'));
    cli::printErr(QStringLiteral("job %1 is done already: %2\n").arg(job.name, done->path));
    return 0;
  }
  if (isJoinJob(job)) {
    QStringList missing;
    if (!recordedParts(jobPath, job, &missing)) {
      // A long film has hundreds of pieces: the first ones name where to look.
      constexpr qsizetype kNamed = 10;
      QString named = missing.mid(0, kNamed).join(QStringLiteral(", "));
      if (missing.size() > kNamed) named += QStringLiteral(" and %1 more").arg(missing.size() - kNamed);
      return cli::fail(QStringLiteral("job %1 cannot join yet: %2 of %3 parts are missing: %4; run those jobs first")
                           .arg(job.name)
                           .arg(missing.size())
                           .arg(job.needs.size())
                           .arg(named));
    }
  } else if (job.share) {
    // Under this job's lock a part of its name that it did not record is a
    // killed run's, finished or not: it is made again.
    QFile::remove(QDir(job.context.OutputFolder).absoluteFilePath(job.share->partName));
  }

  if (!media::locateFfmpeg(pluginFolder(), &error)) return cli::fail(error);
  const CatalogueLoadResult catalogue = loadCatalogue(dataFolder() + QStringLiteral("format.dat"));
  if (!catalogue.ok) return cli::fail(catalogue.error);
  ItemList items;
  if (!itemsOfJob(job, catalogue.profiles, items, &error)) return cli::fail(QStringLiteral("job %1: %2").arg(job.name, error));
  if (job.share && job.share->sourceBytes >= 0) {
    const std::optional<SourceStamp> now = sourceStampOf(items.at(0)->SourcePath);
    if (!now || now->sizeBytes != job.share->sourceBytes || now->modifiedNanos != job.share->sourceModifiedNanos) {
      return cli::fail(QStringLiteral("job %1: the source %2 changed since the jobs were written, so its pieces no "
                                      "longer fall where they were planned; write the jobs anew")
                           .arg(job.name, items.at(0)->SourcePath));
    }
  }
  const QString folderRefusal = outputFolderRefusal(job.context.OutputFolder);
  if (!folderRefusal.isEmpty()) {
    return cli::fail(QStringLiteral("the output folder %1 %2").arg(job.context.OutputFolder, folderRefusal));
  }

  BuildContext context = job.context;
  context.Processors = QThread::idealThreadCount();  // this host's, as its affinity allows
  RunSettings run;
  run.priority = threadPriorityAt(settings::threadMode());
  // Other hosts convert into the same output folder at the same time.
  run.keepJournal = false;
  run.share = job.share;
  QStringList outputs;
  const int status = cli::runBatchToEnd(items, context, run, job.stallSeconds, 0, &outputs);
  if (status != 0) return status;
  if (outputs.size() != 1) return cli::fail(QStringLiteral("job %1 made %2 outputs instead of one").arg(job.name).arg(outputs.size()));
  JobOutput output{outputs.front(), QFileInfo(outputs.front()).size(), QString()};
  // A part is checked by its hash too before the join takes it.
  if (job.share && !isJoinJob(job)) output.shortHash = shortFileHash(output.path);
  if (!recordFinished(jobPath, output, &error)) return cli::fail(error);
  if (isJoinJob(job)) settleJoin(jobPath, job, output);
  return 0;
}

}  // namespace

static ferrowind::cli::VerbRegistration kRunJob("run-job", &runRunJobVerb);
