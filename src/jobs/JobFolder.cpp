/*
 * Plans the jobs of a batch and writes them out as a folder that GNU parallel or Slurm can run.
 * jobsOfBatch groups the checked rows into whole jobs, and jobsOfCutTask can replace one of these
 * by pieces, an optional sound and a join. writeJobFolder then writes each job's JSON file and
 * sorts the command lines into two lists, because joins have to wait for the rest. The generated
 * script relies on jobs.txt having exactly one line for each array task.
 */
#include "jobs/JobFolder.h"

#include "common/ProgramVersion.h"
#include "jobs/ShellWords.h"
#include "sources/ItemJson.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace ferrowind {
namespace {

bool fail(QString* error, const QString& message) {
  *error = message;
  return false;
}

// A name part made only of characters that need no quoting anywhere.
QString nameWord(const QString& text) {
  // Each run of other characters becomes one underscore: "My film (1)" gives "My_film_1_".
  // Different titles can end up alike; the number that jobsOfBatch puts in front keeps the job
  // names apart.
  QString word = text;
  word.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]+")), QStringLiteral("_"));
  word = word.left(60);
  return word.isEmpty() ? QStringLiteral("job") : word;
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error, bool executable = false) {
  // QSaveFile replaces the target only on commit, so a failed write leaves no half file under the
  // final name. A short write counts as failure.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  }
  // The bits are added after the commit, when the file exists under its final name, and the
  // permissions it already has are kept.
  if (executable) {
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther);
  }
  return true;
}

// Run as a script it submits the array; run by Slurm as an array task it runs
// its own line of jobs.txt. The join jobs (join.txt, when there is one) wait
// for every task of the array.
QString slurmScript(const QString& folder, int jobCount) {
  const QString dir = shellQuoted(folder);
  return QStringLiteral(
             "#!/bin/bash\n"
             "# Ferrowind jobs as a Slurm array. Submit from a login node:  bash %1/slurm.sh\n"
             "# Each array task runs one line of jobs.txt; the lines of join.txt, when\n"
             "# there are any, start once every task has ended well. Every node needs\n"
             "# ferrowind-cli %2 on its PATH and this folder, the sources and the output\n"
             "# folder at the same paths.\n"
             "#SBATCH --job-name=ferrowind\n"
             "#SBATCH --cpus-per-task=2\n"
             "set -euo pipefail\n"
             "jobdir=%1\n"
             "if [ -n \"${SLURM_ARRAY_TASK_ID:-}\" ]; then\n"
             "  line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" \"$jobdir/jobs.txt\")\n"
             "  if [ -z \"$line\" ]; then\n"
             "    echo \"slurm.sh: jobs.txt has no line $SLURM_ARRAY_TASK_ID\" >&2\n"
             "    exit 2\n"
             "  fi\n"
             "  exec bash -c \"$line\"\n"
             "fi\n"
             "array=$(sbatch --parsable --array=1-%3 --output=\"$jobdir/slurm-%A_%a.log\" \"$jobdir/slurm.sh\")\n"
             "array=${array%%;*}\n"
             "echo \"submitted the array $array (%3 jobs)\"\n"
             "if [ -s \"$jobdir/join.txt\" ]; then\n"
             "  while IFS= read -r line; do\n"
             "    join=$(sbatch --parsable --dependency=afterok:\"$array\" --job-name=ferrowind-join \\\n"
             "      --output=\"$jobdir/slurm-join-%j.log\" --wrap \"$line\")\n"
             "    echo \"submitted the join $join after $array\"\n"
             "  done < \"$jobdir/join.txt\"\n"
             "fi\n")
      .arg(dir, QLatin1String(kProgramVersion))
      .arg(jobCount);
}

}  // namespace

std::vector<FarmJob> jobsOfBatch(const ItemList& items, const BuildContext& context, int stallSeconds) {
  std::vector<FarmJob> jobs;
  // Opens a job without items, named after the row that starts it. The number comes from the jobs
  // made so far, so unchecked rows leave no gaps.
  auto newJob = [&](const TDVDItem& first) {
    FarmJob job;
    job.name = QStringLiteral("%1-%2").arg(jobs.size() + 1, 4, 10, QLatin1Char('0')).arg(
        nameWord(QFileInfo(first.SourcePath).completeBaseName()));
    job.programVersion = QLatin1String(kProgramVersion);
    job.context = context;
    job.stallSeconds = stallSeconds;
    jobs.push_back(std::move(job));
  };
  for (const auto& item : items) {
    if (!item->Checked) continue;
    // When merging, only the first checked row opens a job and the later ones join it. With no row
    // checked the result is empty, which writeJobFolder refuses.
    if (jobs.empty() || !context.Merge) newJob(*item);
    jobs.back().items.push_back(itemToJson(*item));
  }
  return jobs;
}

std::vector<FarmJob> jobsOfCutTask(const FarmJob& whole, const CutPlan& cut) {
  std::vector<FarmJob> jobs;
  // The fields common to all shares; each share below starts as a copy of this one.
  SegmentShare share;
  share.segments = cut.segments;
  share.withSound = cut.withSound;
  share.sourceBytes = cut.sourceBytes;
  share.sourceModifiedNanos = cut.sourceModifiedNanos;
  // Items, context, version and stall limit are copied from the whole job; only the name and the
  // share differ.
  auto add = [&](const QString& suffix, const SegmentShare& ofJob) {
    FarmJob job = whole;
    job.name = whole.name + QLatin1Char('-') + suffix;
    job.share = ofJob;
    jobs.push_back(std::move(job));
  };
  // Padding to the digits of the count keeps the names in piece order: 12 segments give "piece-01"
  // to "piece-12", 3 give "piece-1" to "piece-3".
  const int width = int(QString::number(cut.segments.size()).size());
  QStringList needs;
  for (size_t k = 0; k < cut.segments.size(); ++k) {
    SegmentShare piece = share;
    piece.kind = SegmentShare::Kind::Piece;
    // The stored index counts from 0 and the name from 1, so index 2 of 12 belongs to "piece-03".
    piece.piece = int(k);
    piece.partName = cut.pieceParts.value(qsizetype(k));
    add(QStringLiteral("piece-%1").arg(k + 1, width, 10, QLatin1Char('0')), piece);
    needs << jobs.back().name;
  }
  if (cut.withSound) {
    SegmentShare sound = share;
    sound.kind = SegmentShare::Kind::Sound;
    sound.partName = cut.soundPart;
    add(QStringLiteral("sound"), sound);
    needs << jobs.back().name;
  }
  SegmentShare join = share;
  join.kind = SegmentShare::Kind::Join;
  // The join learns here which files the pieces write: these are the same names as each piece's
  // partName.
  for (size_t k = 0; k < join.segments.size(); ++k) join.segments[k].part.fileName = cut.pieceParts.value(qsizetype(k));
  join.sound.fileName = cut.soundPart;
  add(QStringLiteral("join"), join);
  // Pieces in order, then the sound, which gives the count that shareFromJson expects of a join.
  jobs.back().needs = needs;
  return jobs;
}

QString runJobCommandLine(const QString& jobPath) {
  return shellCommandLine({QStringLiteral("ferrowind-cli"), QStringLiteral("run-job"), jobPath});
}

bool writeJobFolder(const QString& folder, const std::vector<FarmJob>& jobs, QString* error) {
  if (!QDir::isAbsolutePath(folder)) return fail(error, QStringLiteral("the job folder %1 is not an absolute path").arg(folder));
  if (jobs.empty()) return fail(error, QStringLiteral("there is nothing to write as jobs"));
  QDir dir(folder);
  if (!dir.exists() && !QDir().mkpath(folder)) return fail(error, QStringLiteral("cannot make the job folder %1").arg(folder));
  // Other files in the folder do not matter. Job files left by a call that failed halfway do, and
  // make the next call refuse the folder.
  if (!dir.entryList({QStringLiteral("*.json"), QStringLiteral("jobs.txt")}, QDir::Files).isEmpty()) {
    return fail(error, QStringLiteral("the job folder %1 holds jobs already; name an empty folder").arg(folder));
  }
  QString lines;
  QString joinLines;
  int arrayJobs = 0;
  for (const FarmJob& job : jobs) {
    // The absolute path goes into the command line, so the line runs from any working directory.
    const QString path = dir.absoluteFilePath(job.name + QStringLiteral(".json"));
    if (!writeWhole(path, QJsonDocument(jobToJson(job)).toJson(QJsonDocument::Indented), error)) return false;
    (isJoinJob(job) ? joinLines : lines) += runJobCommandLine(path) + QLatin1Char('\n');
    // Counts the lines of jobs.txt, the upper end of the array: 3 pieces, a sound and a join give
    // an array of 1-4 and one line in join.txt.
    if (!isJoinJob(job)) ++arrayJobs;
  }
  // The first failure stops the chain. jobs.txt comes after the job files and join.txt, so once it
  // is there everything it goes with is there too.
  return writeWhole(dir.absoluteFilePath(QStringLiteral("join.txt")), joinLines.toUtf8(), error) &&
         writeWhole(dir.absoluteFilePath(QStringLiteral("jobs.txt")), lines.toUtf8(), error) &&
         writeWhole(dir.absoluteFilePath(QStringLiteral("slurm.sh")), slurmScript(dir.absolutePath(), arrayJobs).toUtf8(),
                    error, true);
}

}  // namespace ferrowind
