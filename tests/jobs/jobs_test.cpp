// Jobs as other machines read them: command lines through a real shell, the
// record read back, and a job's state told by a lock another process holds.
#include "common/ProgramVersion.h"
#include "conversion/ResumeState.h"
#include "jobs/JobFile.h"
#include "jobs/JobFolder.h"
#include "jobs/JobProgress.h"
#include "jobs/ShellWords.h"
#include "sources/ItemJson.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>

#include <gtest/gtest.h>

namespace ferrowind {
namespace {

// Words a shell must read back unchanged: spaces, quotes, globs, variables,
// command substitution, a leading dash, an empty word, non-ASCII.
TEST(ShellWords, EveryWordComesBackFromAShellAsItWas) {
  const QStringList words = {"/plain/path.json", "clip 1.json", "it's", "a\"b", "$HOME", "`id`", "$(id)", "*.mp4",
                             "a;b|c&d", "new\nline", "-x", "", "Überspielung ü.json", "back\\slash", "~user"};
  for (const QString& word : words) {
    SCOPED_TRACE(word.toStdString());
    QString out;
    ASSERT_EQ(testmedia::runProgram("sh", {"-c", "printf '%s' " + shellQuoted(word)}, &out), 0);
    EXPECT_EQ(out, word);
  }
  EXPECT_EQ(shellQuoted("/shared/jobs/0001-a.json"), "/shared/jobs/0001-a.json");
}

TEST(JobFolder, JobsRoundTripAndTheFolderTakesOneBatchOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ItemList items;
  for (const char* source : {"/shared/in/a clip.mp4", "/shared/in/b's.avi", "/shared/in/c.mkv"}) {
    TDVDItem& item = items.addNew();
    item.SourcePath = QString::fromUtf8(source);
    item.Checked = true;
    item.Effects.Brightness = 20;
  }
  items.at(1)->Checked = false;
  BuildContext context;
  context.OutputFolder = "/shared/out";
  context.Norm = 2;
  context.VbrChecked = true;
  std::vector<FarmJob> jobs = jobsOfBatch(items, context, 90);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].name, "0001-a_clip");
  EXPECT_EQ(jobs[1].name, "0002-c");
  context.Merge = true;
  ASSERT_EQ(jobsOfBatch(items, context, 90).size(), 1u);
  EXPECT_EQ(jobsOfBatch(items, context, 90)[0].items.size(), 2u);

  const QString folder = dir.filePath("jobs with space");
  QString error;
  ASSERT_TRUE(writeJobFolder(folder, jobs, &error)) << error.toStdString();
  FarmJob back;
  ASSERT_TRUE(readJobFile(folder + "/0002-c.json", &back, &error)) << error.toStdString();
  EXPECT_EQ(back.programVersion, QLatin1String(kProgramVersion));
  EXPECT_EQ(back.stallSeconds, 90);
  EXPECT_EQ(back.context.OutputFolder, "/shared/out");
  EXPECT_EQ(back.context.Norm, 2);
  EXPECT_TRUE(back.context.VbrChecked);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0], itemToJson(*items.at(2)));
  EXPECT_TRUE(versionRefusal(back).isEmpty());
  back.programVersion = "5.9";
  EXPECT_TRUE(versionRefusal(back).contains("written by version 5.9")) << versionRefusal(back).toStdString();

  // jobs.txt's lines, run by a shell, name the job files as they are.
  QFile lines(folder + "/jobs.txt");
  ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
  QString out;
  ASSERT_EQ(testmedia::runProgram("bash", {"-c", "ferrowind-cli() { printf '%s|' \"$@\"; }; while read -r l; do eval \"$l\"; "
                                          "done < \"$1\"", "bash", lines.fileName()},
                                  &out),
            0);
  EXPECT_EQ(out, "run-job|" + folder + "/0001-a_clip.json|run-job|" + folder + "/0002-c.json|");

  EXPECT_FALSE(writeJobFolder(folder, jobs, &error));
  EXPECT_TRUE(error.contains("holds jobs already")) << error.toStdString();
  EXPECT_FALSE(writeJobFolder("relative/jobs", jobs, &error));
}

// Running is the lock a living process holds: another process's lock counts,
// and so does ours; once it is let go the job is left again. Done is a record
// whose output is still there with its size.
TEST(JobProgress, RunningIsALockHeldAndDoneIsAnOutputStillThere) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString job = dir.filePath("0001-a.json");
  ASSERT_TRUE(testmedia::writeFile(job, "{}"));
  EXPECT_EQ(jobState(job), JobState::Left);

  QProcess holder;
  holder.start("flock", {"-x", "-o", dir.filePath("0001-a.lock"), "sleep", "30"});
  ASSERT_TRUE(holder.waitForStarted());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (jobState(job) != JobState::Running && std::chrono::steady_clock::now() < until) QThread::msleep(20);
  EXPECT_EQ(jobState(job), JobState::Running);
  {
    JobRunLock lock;
    QString error;
    EXPECT_FALSE(lock.acquire(job, &error));
    EXPECT_TRUE(error.isEmpty());
  }
  holder.kill();
  holder.waitForFinished();
  // flock's child may still hold the lock's descriptor for a moment, until it
  // closes it before running its command.
  const auto released = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (jobState(job) != JobState::Left && std::chrono::steady_clock::now() < released) QThread::msleep(20);
  EXPECT_EQ(jobState(job), JobState::Left);
  {
    JobRunLock lock;
    QString error;
    ASSERT_TRUE(lock.acquire(job, &error)) << error.toStdString();
    EXPECT_EQ(jobState(job), JobState::Running);
  }
  EXPECT_EQ(jobState(job), JobState::Left);

  const QString output = dir.filePath("a.mp4");
  ASSERT_TRUE(testmedia::writeFile(output, "12345"));
  QString error;
  ASSERT_TRUE(recordFinished(job, JobOutput{output, 5, QString()}, &error)) << error.toStdString();
  EXPECT_EQ(jobState(job), JobState::Done);
  ASSERT_TRUE(testmedia::writeFile(output, "1234"));
  EXPECT_EQ(jobState(job), JobState::Left);
  ASSERT_TRUE(QFile::remove(output));
  EXPECT_EQ(jobState(job), JobState::Left);

  // A part is recorded with its short hash: the same size with other bytes is
  // not the part any more.
  ASSERT_TRUE(testmedia::writeFile(output, "12345"));
  ASSERT_TRUE(recordFinished(job, JobOutput{output, 5, shortFileHash(output)}, &error)) << error.toStdString();
  EXPECT_EQ(jobState(job), JobState::Done);
  ASSERT_TRUE(testmedia::writeFile(output, "12346"));
  EXPECT_EQ(jobState(job), JobState::Left);
}

// A cut task becomes one job a piece, one for its sound and a join that needs
// them; the joins go to join.txt, the rest to jobs.txt and the Slurm array.
// A share whose fields could lead it out of its folder is refused.
TEST(JobFolder, ACutTaskIsItsPiecesItsSoundAndAJoinThatNeedsThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ItemList items;
  for (const char* source : {"/shared/in/film.mp4", "/shared/in/short.mp4"}) {
    TDVDItem& item = items.addNew();
    item.SourcePath = QString::fromUtf8(source);
    item.Checked = true;
  }
  BuildContext context;
  context.OutputFolder = "/shared/out";
  const std::vector<FarmJob> whole = jobsOfBatch(items, context, 60);
  ASSERT_EQ(whole.size(), 2u);
  CutPlan cut;
  for (int k = 0; k < 10; ++k) {
    SegmentState segment;
    segment.firstPicture = 250 * k;
    segment.pictureCount = 250;
    segment.startMicros = 10000000LL * k;
    segment.durationMicros = 10000000;
    segment.bitsPerSecond = 1000000 + k;
    segment.leadPictures = k > 0 ? 12 : 0;
    segment.leadMicros = k > 0 ? 480000 : 0;
    cut.segments.push_back(segment);
    cut.pieceParts << QStringLiteral(".film.ferrowind-piece-%1-w.nut").arg(k);
  }
  cut.soundPart = ".film.ferrowind-sound-w.mka";
  std::vector<FarmJob> jobs = jobsOfCutTask(whole[0], cut);
  ASSERT_EQ(jobs.size(), 12u);
  EXPECT_EQ(jobs[0].name, "0001-film-piece-01");
  EXPECT_EQ(jobs[9].name, "0001-film-piece-10");
  EXPECT_EQ(jobs[10].name, "0001-film-sound");
  EXPECT_EQ(jobs[11].name, "0001-film-join");
  EXPECT_EQ(jobs[11].needs.size(), 11);
  EXPECT_EQ(jobs[11].needs.front(), "0001-film-piece-01");
  EXPECT_EQ(jobs[11].needs.back(), "0001-film-sound");
  jobs.push_back(whole[1]);

  const QString folder = dir.filePath("jobs");
  QString error;
  ASSERT_TRUE(writeJobFolder(folder, jobs, &error)) << error.toStdString();
  for (const FarmJob& job : jobs) {
    SCOPED_TRACE(job.name.toStdString());
    FarmJob back;
    ASSERT_TRUE(readJobFile(folder + "/" + job.name + ".json", &back, &error)) << error.toStdString();
    EXPECT_EQ(back.share.has_value(), job.share.has_value());
    EXPECT_EQ(back.needs, job.needs);
    if (!job.share) continue;
    EXPECT_EQ(back.share->kind, job.share->kind);
    EXPECT_EQ(back.share->piece, job.share->piece);
    EXPECT_EQ(back.share->segments, job.share->segments);
    EXPECT_EQ(back.share->partName, job.share->partName);
    EXPECT_EQ(back.share->sound, job.share->sound);
  }
  auto linesOf = [&](const char* name) {
    QFile file(folder + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  };
  const QStringList arrayLines = linesOf("jobs.txt");
  ASSERT_EQ(arrayLines.size(), 12);
  EXPECT_TRUE(arrayLines.last().endsWith("/0002-short.json"));
  EXPECT_EQ(linesOf("join.txt"), QStringList{"ferrowind-cli run-job " + folder + "/0001-film-join.json"});
  EXPECT_TRUE(linesOf("slurm.sh").join('\n').contains("--array=1-12 "));

  QFile file(folder + "/0001-film-piece-02.json");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject piece = QJsonDocument::fromJson(file.readAll()).object();
  struct Case {
    const char* field;
    QJsonValue value;
    const char* told;
  };
  const Case cases[] = {{"Part", "../../etc/film.nut", "Part is no file name"},
                        {"Piece", 10, "Piece is none of the 10 segments"},
                        {"Kind", "whole", "Kind is none of"},
                        {"Segments", QJsonArray{}, "no Segments"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    QJsonObject changed = piece;
    QJsonObject share = changed["Share"].toObject();
    share[c.field] = c.value;
    changed["Share"] = share;
    FarmJob refused;
    EXPECT_FALSE(jobFromJson(changed, &refused, &error));
    EXPECT_TRUE(error.contains(c.told)) << error.toStdString();
  }
}

}  // namespace
}  // namespace ferrowind
