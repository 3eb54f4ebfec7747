#include "cli/CliVerbs.h"
#include "jobs/JobFile.h"
#include "jobs/JobProgress.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace ferrowind;

// How many of a join's parts are done: "(waits for 2 of 5 parts)"; empty for
// other jobs.
QString joinWaitText(const QString& jobFile) {
  FarmJob job;
  QString error;
  if (!readJobFile(jobFile, &job, &error) || !isJoinJob(job)) return QString();
  qsizetype done = 0;
  for (const QString& need : job.needs)
    if (finishedOutput(QFileInfo(jobFile).dir().absoluteFilePath(need + QStringLiteral(".json")))) ++done;
  return QStringLiteral("  (%1 of %2 parts done)").arg(done).arg(job.needs.size());
}

// One line a job ("done", "running" or "left", its name, a done job's
// output, how far a join's parts are), then the counts.
int runJobsVerb(const cli::ParsedOptions& options) {
  if (options.operands.size() != 1) return cli::fail(cli::usageLines(QStringLiteral("jobs")));
  const QString folder = QFileInfo(options.operands.front()).absoluteFilePath();
  if (!QFileInfo(folder).isDir()) return cli::fail(QStringLiteral("%1 is not a folder").arg(folder));
  const QStringList files = jobFiles(folder);
  if (files.isEmpty()) return cli::fail(QStringLiteral("%1 holds no jobs").arg(folder));
  int done = 0, running = 0, left = 0;
  for (const QString& file : files) {
    const QString name = QFileInfo(file).completeBaseName();
    switch (jobState(file)) {
      case JobState::Done:
        ++done;
        cli::printOut(QStringLiteral("done     %1  %2\n").arg(name, finishedOutput(file)->path));
        break;
      case JobState::Running:
        ++running;
        cli::printOut(QStringLiteral("running  %1\n").arg(name));
        break;
      case JobState::Left:
        ++left;
        cli::printOut(QStringLiteral("left     %1%2\n").arg(name, joinWaitText(file)));
        break;
    }
  }
  cli::printOut(QStringLiteral("%1 done, %2 running, %3 left\n").arg(done).arg(running).arg(left));
  return 0;
}

}  // namespace

static ferrowind::cli::VerbRegistration kJobs("jobs", &runJobsVerb);
