/*
 * Turns a batch of items into a job folder instead of converting them. The jobs go to disk first;
 * then each job file's path is printed, and a closing line gives the commands that run them.
 */
#include "cli/BatchRun.h"
#include "cli/CliVerbs.h"
#include "jobs/JobFolder.h"
#include "media/batch/BatchJobs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ferrowind::cli {

int emitJobFolder(const ItemList& items, const BuildContext& context, const RunSettings& run, int stallSeconds,
                  const QString& folder, int leftOut) {
  // The printed paths and commands are built from this absolute form, so they work from another
  // directory too.
  const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const std::vector<FarmJob> jobs = batchJobs(items, context, stallSeconds, run);
  QString error;
  if (!writeJobFolder(absolute, jobs, &error)) return fail(error);
  for (const FarmJob& job : jobs) printOut(QDir(absolute).absoluteFilePath(job.name + QStringLiteral(".json")) + QLatin1Char('\n'));
  const bool joins = std::any_of(jobs.begin(), jobs.end(), isJoinJob);
  const QString text =
      QStringLiteral("wrote %1 %2 to %3 (run them with: parallel --sshloginfile HOSTS < %3/jobs.txt%4, "
                     "or on Slurm: bash %3/slurm.sh)")
          .arg(jobs.size())
          .arg(jobs.size() == 1 ? "job" : "jobs", absolute,
               joins ? QStringLiteral(" && parallel --sshloginfile HOSTS < %1/join.txt").arg(absolute) : QString());
  // Left-out files make this a failure even though the folder is already written; the message
  // still carries the commands.
  if (leftOut > 0) return fail(text + QStringLiteral(", %1 %2 left out").arg(leftOut).arg(leftOut == 1 ? "file" : "files"));
  printErr(text + QLatin1Char('\n'));
  return 0;
}

}  // namespace ferrowind::cli
