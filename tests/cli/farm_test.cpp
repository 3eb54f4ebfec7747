// A batch handed to other machines: written as jobs by convert --emit-jobs and
// run by GNU parallel (here, and over ssh to two sshd "hosts" on this machine),
// by a Slurm array's lines, twice, killed, and by a host of another version.
// Every output is read back with ffprobe and set against a local run's.
#include "CliSupport.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

const QString kAppDir = QStringLiteral(FERROWIND_APP_DIR);
const QString kCli = kAppDir + QStringLiteral("/ferrowind-cli");

using clitest::mp4Profile;

using clitest::waitFor;

// What ffprobe reads of a file's streams: codec, frame size, duration and the
// packets counted, one text a stream, so two files compare as texts.
QString streamFacts(const QString& file) {
  QString out;
  const int status = testmedia::runProgram(
      "ffprobe", {"-v", "error", "-count_packets", "-show_entries",
                  "stream=codec_type,codec_name,width,height,nb_read_packets:format=duration", "-of", "json", file},
      &out);
  if (status != 0) return QStringLiteral("ffprobe failed on ") + file;
  const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
  QStringList facts;
  for (const QJsonValue& value : json["streams"].toArray()) {
    const QJsonObject stream = value.toObject();
    facts << QStringLiteral("%1 %2 %3x%4 %5 packets")
                 .arg(stream["codec_type"].toString(), stream["codec_name"].toString())
                 .arg(stream["width"].toInt())
                 .arg(stream["height"].toInt())
                 .arg(stream["nb_read_packets"].toString());
  }
  // Durations to the hundredth: the same stream of packets gives the same one.
  facts << QStringLiteral("%1 s").arg(json["format"].toObject()["duration"].toString().toDouble(), 0, 'f', 2);
  return facts.join(QStringLiteral("; "));
}

// The files of a folder with their facts, by name; parts and hidden files too,
// so a leftover shows.
std::map<QString, QString> folderFacts(const QString& folder) {
  std::map<QString, QString> facts;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    facts[name] = name.startsWith('.') ? QStringLiteral("hidden") : streamFacts(folder + "/" + name);
  }
  return facts;
}

std::string printed(const std::map<QString, QString>& facts) {
  std::string text;
  for (const auto& [name, fact] : facts) text += name.toStdString() + ": " + fact.toStdString() + "\n";
  return text;
}

QProcessEnvironment withCliOnPath() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PATH", kAppDir + ":" + environment.value("PATH"));
  return environment;
}

struct Ran {
  int status = -1;
  QString out;
  QString err;
};

Ran runIn(const QString& folder, const QString& program, const QStringList& args,
          const QProcessEnvironment& environment = withCliOnPath(), int timeoutMs = 300000) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessEnvironment(environment);
  process.start(program, args);
  Ran run;
  if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    run.err = program + " did not finish";
    return run;
  }
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

Ran cli(const QStringList& args) { return runIn(QDir::currentPath(), kCli, args); }

QStringList partsIn(const QString& folder) {
  return QDir(folder).entryList({".*ferrowind-part-*"}, QDir::Files | QDir::Hidden);
}

class Farm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_GE(mp4Profile(), 0);
    for (const char* folder : {"src", "local", "farm", "elsewhere"}) ASSERT_TRUE(QDir().mkpath(path(folder)));
  }
  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Clips of unlike lengths and sizes in the shared "src" folder.
  QStringList makeSources(int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
      const QString file = path(QStringLiteral("src/clip %1.mp4").arg(i + 1));
      EXPECT_TRUE(testmedia::makeClip(file, 2 + i, 320 + 32 * i, 240, 25));
      files << file;
    }
    return files;
  }

  QStringList convertArgs(const QStringList& files, const QString& out) const {
    return QStringList{"convert"} + files + QStringList{"--profile", QString::number(mp4Profile()), "--output", out};
  }

  // Emits the jobs of `files` into `jobs` with outputs in `out`; the job files.
  QStringList emitJobs(const QStringList& files, const QString& out, const QString& jobs, const QStringList& more = {}) {
    const Ran emitted = cli(convertArgs(files, out) + more + QStringList{"--emit-jobs", jobs});
    EXPECT_EQ(emitted.status, 0) << emitted.err.toStdString();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "emitting converted something";
    return emitted.out.trimmed().split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir m_dir;
};

// The batch, emitted and run by GNU parallel from another working folder,
// makes what a local run makes, name for name.
TEST_F(Farm, ABatchRunByParallelFromAnotherFolderEqualsALocalRun) {
  if (QStandardPaths::findExecutable("parallel").isEmpty()) GTEST_SKIP() << "GNU parallel is not installed";
  const QStringList sources = makeSources(3);
  const Ran local = cli(convertArgs(sources, path("local")));
  ASSERT_EQ(local.status, 0) << local.err.toStdString();

  const QStringList jobs = emitJobs(sources, path("farm"), path("jobs"));
  ASSERT_EQ(jobs.size(), 3);
  const Ran left = cli({"jobs", path("jobs")});
  EXPECT_EQ(left.out.trimmed().split('\n').last(), "0 done, 0 running, 3 left");

  const Ran parallel = runIn(path("elsewhere"), "bash", {"-c", "parallel --will-cite -j 2 --halt now,fail=1 < \"$1\"", "bash",
                                                         path("jobs/jobs.txt")});
  ASSERT_EQ(parallel.status, 0) << parallel.err.toStdString();
  const std::map<QString, QString> localFacts = folderFacts(path("local"));
  EXPECT_EQ(localFacts.size(), 3u);
  EXPECT_EQ(printed(folderFacts(path("farm"))), printed(localFacts));
  EXPECT_TRUE(QDir(path("elsewhere")).isEmpty());

  const Ran done = cli({"jobs", path("jobs")});
  EXPECT_EQ(done.out.trimmed().split('\n').last(), "3 done, 0 running, 0 left") << done.out.toStdString();
  EXPECT_TRUE(done.out.contains(path("farm/") + "clip 1")) << done.out.toStdString();
}

// Compares two folders' outputs name for name: the same streams (codec, size,
// packets) and duration, and file sizes within 3 % (the encoders' threads
// may differ between hosts).
void expectSameOutputs(const QString& got, const QString& want) {
  EXPECT_EQ(printed(folderFacts(got)), printed(folderFacts(want)));
  for (const QString& name : QDir(want).entryList(QDir::Files)) {
    const double wanted = double(QFileInfo(want + "/" + name).size());
    EXPECT_NEAR(double(QFileInfo(got + "/" + name).size()), wanted, wanted * 0.03) << name.toStdString();
  }
}

// The long task's source: long enough to be cut by the lowered threshold
// (the same as the resume suite's, so the fixture is made once).
const QStringList kCutArgs = {"--segment-threshold", "20"};
bool makeFilm(const QString& path) {
  return testmedia::makeClip(path, 30, 320, 240, 25, true, {"-c:v", "libx264", "-g", "50", "-c:a", "aac"});
}

// A long task beside a short one, both with picture effects (the old-film
// look draws on each picture's number in the task): the long one is emitted
// as its pieces, its sound and a join; the join refuses to run before the
// parts are there and names them; GNU parallel runs jobs.txt and then join.txt from another
// working folder, as the README says, and the outputs are the local run's
// (which cuts the same task itself), with no part left. Run again, every job
// is done already and nothing is written.
TEST_F(Farm, ALongTaskIsCutIntoJobsAndJoinedAsALocalRunCutsIt) {
  if (QStandardPaths::findExecutable("parallel").isEmpty()) GTEST_SKIP() << "GNU parallel is not installed";
  const QString film = path("src/film.mp4");
  ASSERT_TRUE(makeFilm(film));
  const QStringList sources = {film, makeSources(1).front()};
  const QStringList args = kCutArgs + QStringList{"--set", "Brightness=40", "--set", "OldFilm=1"};
  const Ran local = cli(convertArgs(sources, path("local")) + args);
  ASSERT_EQ(local.status, 0) << local.err.toStdString();

  const QStringList jobs = emitJobs(sources, path("farm"), path("jobs"), args);
  ASSERT_GE(jobs.size(), 6);
  const QString join = path("jobs/0001-film-join.json");
  EXPECT_EQ(jobs.filter("-piece-").size(), jobs.size() - 3) << jobs.join('\n').toStdString();
  EXPECT_TRUE(jobs.contains(path("jobs/0001-film-sound.json")));
  EXPECT_TRUE(jobs.contains(join));
  EXPECT_TRUE(jobs.contains(path("jobs/0002-clip_1.json")));
  QFile joinLines(path("jobs/join.txt"));
  ASSERT_TRUE(joinLines.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(joinLines.readAll()), "ferrowind-cli run-job " + join + "\n");
  QFile arrayLines(path("jobs/jobs.txt"));
  ASSERT_TRUE(arrayLines.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(arrayLines.readAll()).count('\n'), jobs.size() - 1);

  const Ran early = cli({"run-job", join});
  EXPECT_EQ(early.status, 1);
  const int parts = int(jobs.size()) - 2;
  EXPECT_TRUE(early.err.contains(QStringLiteral("job 0001-film-join cannot join yet: %1 of %1 parts are missing: "
                                                "0001-film-piece-1 (%2/.film_mp4_Output_1.ferrowind-piece-0-")
                                     .arg(parts)
                                     .arg(path("farm"))))
      << early.err.toStdString();
  EXPECT_TRUE(QDir(path("farm")).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_TRUE(cli({"jobs", path("jobs")}).out.contains(QStringLiteral("left     0001-film-join  (0 of %1 parts done)").arg(parts)));

  const QString recipe = "parallel --will-cite -j 3 --halt now,fail=1 < \"$1\"/jobs.txt && "
                         "parallel --will-cite --halt now,fail=1 < \"$1\"/join.txt";
  const Ran parallel = runIn(path("elsewhere"), "bash", {"-c", recipe, "bash", path("jobs")});
  ASSERT_EQ(parallel.status, 0) << parallel.err.toStdString();
  EXPECT_EQ(folderFacts(path("local")).size(), 2u);
  expectSameOutputs(path("farm"), path("local"));
  EXPECT_TRUE(QDir(path("elsewhere")).isEmpty());
  const Ran done = cli({"jobs", path("jobs")});
  EXPECT_EQ(done.out.trimmed().split('\n').last(), QStringLiteral("%1 done, 0 running, 0 left").arg(jobs.size()))
      << done.out.toStdString();
  EXPECT_TRUE(done.out.contains("done     0001-film-piece-1  " + path("farm/film_mp4_Output_1.mp4"))) << done.out.toStdString();

  const QDateTime written = QFileInfo(path("farm/film_mp4_Output_1.mp4")).lastModified();
  const Ran again = runIn(path("elsewhere"), "bash", {"-c", recipe, "bash", path("jobs")});
  ASSERT_EQ(again.status, 0) << again.err.toStdString();
  EXPECT_EQ(again.err.count("is done already"), jobs.size()) << again.err.toStdString();
  EXPECT_EQ(QFileInfo(path("farm/film_mp4_Output_1.mp4")).lastModified(), written);
  expectSameOutputs(path("farm"), path("local"));
}

// A piece's job killed while it encodes leaves nothing that counts: run again
// it makes its part whole. A part that a run finished but never recorded (its
// host lost in between) is made again instead of blocking the name; a part
// changed after it was recorded is named by the join, which refuses.
TEST_F(Farm, APieceJobKilledAndRunAgainMakesItsPartAndAChangedPartStopsTheJoin) {
  const QString film = path("src/film720.mp4");
  ASSERT_TRUE(testmedia::makeClip(film, 48, 1280, 720, 25, true, {"-preset", "ultrafast", "-g", "50"}));
  const QStringList jobs = emitJobs({film}, path("farm"), path("jobs"), {"--segment-threshold", "40"});
  ASSERT_GE(jobs.size(), 4);
  const QString piece = jobs.filter("-piece-").front();
  QFile file(piece);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject share = QJsonDocument::fromJson(file.readAll()).object()["Share"].toObject();
  const QString part = path("farm/") + share["Part"].toString();
  const int pictures = share["Segments"].toArray()[0].toObject()["pictures"].toInt();
  ASSERT_GT(pictures, 100);

  QProcess killed;
  killed.start(kCli, {"run-job", piece});
  ASSERT_TRUE(killed.waitForStarted());
  ASSERT_TRUE(waitFor([&] {
    const QStringList parts = partsIn(path("farm"));
    return parts.size() == 1 && QFileInfo(path("farm/") + parts[0]).size() > 0;
  }, 60000));
  EXPECT_TRUE(cli({"jobs", path("jobs")}).out.contains("running  " + QFileInfo(piece).completeBaseName()));
  ::kill(pid_t(killed.processId()), SIGKILL);
  ASSERT_TRUE(killed.waitForFinished(10000));
  EXPECT_FALSE(QFileInfo::exists(part));

  const auto picturesOf = [](const QString& file) {
    QString out;
    testmedia::runProgram("ffprobe", {"-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                                      "stream=nb_read_packets", "-of", "csv=p=0", file},
                          &out);
    return out.trimmed().toInt();
  };
  for (const char* run : {"after the kill", "after a finished part lost its record"}) {
    SCOPED_TRACE(run);
    const Ran again = cli({"run-job", piece});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out.trimmed(), part);
    EXPECT_EQ(picturesOf(part), pictures);
    EXPECT_TRUE(waitFor([&] { return partsIn(path("farm")).isEmpty(); }, 10000)) << partsIn(path("farm")).join(", ").toStdString();
    ASSERT_TRUE(QFile::remove(path("jobs/") + QFileInfo(piece).completeBaseName() + ".done"));
  }
  const Ran recorded = cli({"run-job", piece});
  ASSERT_EQ(recorded.status, 0) << recorded.err.toStdString();
  const Ran twice = cli({"run-job", piece});
  EXPECT_EQ(twice.status, 0);
  EXPECT_TRUE(twice.err.contains("is done already")) << twice.err.toStdString();

  // The same size with other bytes: the record's hash tells it.
  QFile changed(part);
  ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
  ASSERT_TRUE(changed.seek(changed.size() - 10));
  const char flipped = char(~changed.peek(1).at(0));
  ASSERT_EQ(changed.write(&flipped, 1), 1);
  changed.close();
  const Ran join = cli({"run-job", path("jobs/0001-film720-join.json")});
  EXPECT_EQ(join.status, 1);
  EXPECT_TRUE(join.err.contains(QFileInfo(piece).completeBaseName() + " (" + part + ")")) << join.err.toStdString();
  EXPECT_TRUE(cli({"jobs", path("jobs")}).out.contains("left     " + QFileInfo(piece).completeBaseName()));

  // A source changed since the jobs were written would be cut elsewhere.
  ASSERT_EQ(testmedia::runProgram("touch", {"-d", "2001-02-03 04:05", film}), 0);
  const Ran moved = cli({"run-job", jobs.filter("-piece-")[1]});
  EXPECT_EQ(moved.status, 1);
  EXPECT_TRUE(moved.err.contains("the source " + film + " changed since the jobs were written")) << moved.err.toStdString();
}

// Merged sources are one output, so one job holding them all.
TEST_F(Farm, AMergedBatchIsOneJobThatMakesTheLocalJoin) {
  const QStringList sources = makeSources(2);
  const Ran local = cli(convertArgs(sources, path("local")) + QStringList{"--merge"});
  ASSERT_EQ(local.status, 0) << local.err.toStdString();
  const QStringList jobs = emitJobs(sources, path("farm"), path("jobs"), {"--merge"});
  ASSERT_EQ(jobs.size(), 1);
  const Ran run = runIn(path("elsewhere"), kCli, {"run-job", jobs[0]});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(printed(folderFacts(path("farm"))), printed(folderFacts(path("local"))));
}

// Ran twice, the job is done once; an output name taken between the emit and
// the run is left alone and the job takes the next free name.
TEST_F(Farm, AJobRunTwiceIsDoneOnceAndATakenNameIsLeftAlone) {
  const QStringList sources = makeSources(1);
  const QStringList jobs = emitJobs(sources, path("farm"), path("jobs"));
  ASSERT_EQ(jobs.size(), 1);
  const Ran local = cli(convertArgs(sources, path("local")));
  ASSERT_EQ(local.status, 0) << local.err.toStdString();
  const QString taken = path("farm/") + QFileInfo(local.out.trimmed()).fileName();
  ASSERT_TRUE(testmedia::writeFile(taken, "someone else's file"));

  const Ran first = cli({"run-job", jobs[0]});
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  const QString output = first.out.trimmed();
  EXPECT_EQ(QFileInfo(output).fileName(), QFileInfo(taken).completeBaseName() + "_(new_1).mp4");
  EXPECT_EQ(streamFacts(output), streamFacts(local.out.trimmed()));
  QFile kept(taken);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "someone else's file");

  const QDateTime written = QFileInfo(output).lastModified();
  const Ran second = cli({"run-job", jobs[0]});
  EXPECT_EQ(second.status, 0) << second.err.toStdString();
  EXPECT_EQ(second.out.trimmed(), output);
  EXPECT_TRUE(second.err.contains("is done already")) << second.err.toStdString();
  EXPECT_EQ(QDir(path("farm")).entryList(QDir::Files | QDir::Hidden).size(), 2);
  EXPECT_EQ(QFileInfo(output).lastModified(), written);

  // A done job whose output was removed has to run again.
  ASSERT_TRUE(QFile::remove(output));
  const Ran third = cli({"run-job", jobs[0]});
  EXPECT_EQ(third.status, 0) << third.err.toStdString();
  EXPECT_EQ(streamFacts(third.out.trimmed()), streamFacts(local.out.trimmed()));
}

// A host lost in the middle of a job (its run-job killed): the job shows as
// running only while its run lives, a second run meanwhile is refused, and the
// job run again finishes whole with no part left behind.
TEST_F(Farm, AJobKilledAndRunAgainFinishesWhole) {
  const QString source = path("src/long.mp4");
  ASSERT_TRUE(testmedia::makeClip(source, 30, 320, 240, 25, true, {"-preset", "ultrafast"}));
  const QStringList jobs = emitJobs({source}, path("farm"), path("jobs"));
  ASSERT_EQ(jobs.size(), 1);

  QProcess killed;
  killed.start(kCli, {"run-job", jobs[0]});
  ASSERT_TRUE(killed.waitForStarted());
  ASSERT_TRUE(waitFor([&] {
    const QStringList parts = partsIn(path("farm"));
    return parts.size() == 1 && QFileInfo(path("farm/") + parts[0]).size() > 0;
  }, 60000));
  EXPECT_TRUE(cli({"jobs", path("jobs")}).out.startsWith("running  " + QFileInfo(jobs[0]).completeBaseName()));
  const Ran meanwhile = cli({"run-job", jobs[0]});
  EXPECT_EQ(meanwhile.status, 1);
  EXPECT_TRUE(meanwhile.err.contains("is running elsewhere")) << meanwhile.err.toStdString();

  ::kill(pid_t(killed.processId()), SIGKILL);
  ASSERT_TRUE(killed.waitForFinished(10000));
  EXPECT_TRUE(waitFor([&] { return cli({"jobs", path("jobs")}).out.startsWith("left"); }, 10000));

  const Ran again = cli({"run-job", jobs[0]});
  ASSERT_EQ(again.status, 0) << again.err.toStdString();
  EXPECT_TRUE(streamFacts(again.out.trimmed()).endsWith("; 30.00 s")) << streamFacts(again.out.trimmed()).toStdString();
  EXPECT_TRUE(waitFor([&] { return partsIn(path("farm")).isEmpty(); }, 10000)) << partsIn(path("farm")).join(", ").toStdString();
  EXPECT_EQ(QDir(path("farm")).entryList(QDir::Files).size(), 1);
}

// Jobs that a host must not run: written by another version, or not whole.
// Each is refused with its reason, writes nothing and stays left.
TEST_F(Farm, AJobAHostMayNotRunIsRefusedAndWritesNothing) {
  // A DVD title is read through the drive or image of the machine it is in.
  const Ran dvd = cli({"convert", "--dvd", path("src"), "--profile", QString::number(mp4Profile()), "--emit-jobs",
                       path("dvdjobs")});
  EXPECT_EQ(dvd.status, 1);
  EXPECT_EQ(dvd.err, "ferrowind-cli: --emit-jobs takes files; convert DVD titles here\n");
  EXPECT_FALSE(QFileInfo::exists(path("dvdjobs")));

  const QStringList jobs = emitJobs(makeSources(1), path("farm"), path("jobs"));
  ASSERT_EQ(jobs.size(), 1);
  QFile file(jobs[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject job = QJsonDocument::fromJson(file.readAll()).object();
  file.close();

  struct Case {
    const char* what;
    std::function<void(QJsonObject&)> change;
    const char* told;
  };
  const Case cases[] = {
      {"another version", [](QJsonObject& json) { json["ProgramVersion"] = "6.0"; },
       "was written by version 6.0 and this host runs 6.1"},
      {"a relative output folder",
       [](QJsonObject& json) {
         QJsonObject context = json["Context"].toObject();
         context["EDIT1"] = "out";
         json["Context"] = context;
       },
       "not an absolute path"},
      {"no items", [](QJsonObject& json) { json.remove("Items"); }, "the job has no Items"},
      {"a source this host does not see",
       [](QJsonObject& json) {
         QJsonArray items = json["Items"].toArray();
         QJsonObject item = items[0].toObject();
         item["SourcePath"] = "/nonexistent/shared/clip.mp4";
         items[0] = item;
         json["Items"] = items;
       },
       "this host cannot read the source /nonexistent/shared/clip.mp4"},
      {"an unknown item field",
       [](QJsonObject& json) {
         QJsonArray items = json["Items"].toArray();
         QJsonObject item = items[0].toObject();
         item["Sharpness"] = 3;
         items[0] = item;
         json["Items"] = items;
       },
       "Sharpness"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QJsonObject changed = job;
    c.change(changed);
    ASSERT_TRUE(testmedia::writeFile(jobs[0], QJsonDocument(changed).toJson()));
    const Ran run = cli({"run-job", jobs[0]});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(c.told)) << run.err.toStdString();
    EXPECT_TRUE(QDir(path("farm")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(cli({"jobs", path("jobs")}).out.trimmed().split('\n').last(), "0 done, 0 running, 1 left");
  }
}

// slurm.sh submits an array of as many tasks as jobs (here to an sbatch that
// only records what it was asked), and as an array task runs its own line.
TEST_F(Farm, TheSlurmScriptSubmitsTheArrayAndRunsItsLines) {
  const QStringList sources = makeSources(2);
  const QStringList jobs = emitJobs(sources, path("farm"), path("jobs"));
  ASSERT_EQ(jobs.size(), 2);
  const QString script = path("jobs/slurm.sh");
  EXPECT_EQ(runIn(path("elsewhere"), "bash", {"-n", script}).status, 0);

  QProcessEnvironment environment = withCliOnPath();
  ASSERT_TRUE(QDir().mkpath(path("bin")));
  ASSERT_TRUE(testmedia::writeFile(path("bin/sbatch"), "#!/bin/sh\necho \"$*\" >> \"$SBATCH_LOG\"\necho 4711\n"));
  QFile::setPermissions(path("bin/sbatch"), QFile::permissions(path("bin/sbatch")) | QFileDevice::ExeOwner);
  environment.insert("PATH", path("bin") + ":" + environment.value("PATH"));
  environment.insert("SBATCH_LOG", path("sbatch.log"));
  const Ran submit = runIn(path("elsewhere"), "bash", {script}, environment);
  EXPECT_EQ(submit.status, 0) << submit.err.toStdString();
  EXPECT_TRUE(submit.out.contains("submitted the array 4711 (2 jobs)")) << submit.out.toStdString();
  QFile log(path("sbatch.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString asked = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(asked.contains("--parsable --array=1-2 ")) << asked.toStdString();
  EXPECT_TRUE(asked.trimmed().endsWith(script)) << asked.toStdString();

  environment.insert("SLURM_ARRAY_TASK_ID", "2");
  const Ran second = runIn(path("elsewhere"), "bash", {script}, environment);
  ASSERT_EQ(second.status, 0) << second.err.toStdString();
  const Ran status = cli({"jobs", path("jobs")});
  EXPECT_TRUE(status.out.contains("left     " + QFileInfo(jobs[0]).completeBaseName())) << status.out.toStdString();
  EXPECT_TRUE(status.out.contains("done     " + QFileInfo(jobs[1]).completeBaseName())) << status.out.toStdString();
  environment.insert("SLURM_ARRAY_TASK_ID", "3");
  const Ran none = runIn(path("elsewhere"), "bash", {script}, environment);
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(none.err.contains("jobs.txt has no line 3")) << none.err.toStdString();
}

// An sshd of its own on 127.0.0.1, on a free port, pinned to some cores, that
// lets in the key made for the test; stopped with the object.
class LoopbackHost {
 public:
  LoopbackHost(const QString& folder, const QString& cores) : m_folder(folder) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return;
    m_port = probe.serverPort();
    probe.close();
    const QString config = QStringLiteral(
                               "ListenAddress 127.0.0.1\nHostKey %1/host_key\nAuthorizedKeysFile %1/authorized_keys\n"
                               "PidFile %1/sshd-%2.pid\nStrictModes no\nUsePAM no\nPermitRootLogin prohibit-password\n"
                               "PasswordAuthentication no\nKbdInteractiveAuthentication no\n")
                               .arg(folder)
                               .arg(m_port);
    const QString configPath = QStringLiteral("%1/sshd-%2.conf").arg(folder).arg(m_port);
    if (!testmedia::writeFile(configPath, config.toUtf8())) return;
    m_server.setStandardErrorFile(QStringLiteral("%1/sshd-%2.log").arg(folder).arg(m_port));
    m_server.start("taskset", {"-c", cores, "/usr/sbin/sshd", "-D", "-e", "-f", configPath, "-p", QString::number(m_port)});
    if (!m_server.waitForStarted()) return;
    m_ready = waitFor([&] { return testmedia::runProgram("ssh", sshWords() + QStringList{"true"}, nullptr, nullptr, 10000) == 0; },
                      20000);
  }
  ~LoopbackHost() {
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) m_server.kill();
    m_server.waitForFinished();
  }
  bool ready() const { return m_ready; }
  QStringList sshWords() const {
    return {"-i", m_folder + "/client_key", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=no", "-o",
            "UserKnownHostsFile=/dev/null", "-o", "LogLevel=ERROR", "-p", QString::number(m_port), "root@127.0.0.1"};
  }
  // A line of a --sshloginfile: one job at a time on this host.
  QString loginLine() const { return QStringLiteral("1/ssh ") + sshWords().join(' '); }

 private:
  QString m_folder;
  quint16 m_port = 0;
  QProcess m_server;
  bool m_ready = false;
};

// The batch over ssh to two hosts, each on cores of its own, a long task's
// pieces among its jobs and its join after them: both hosts take jobs, and the
// outputs are the local run's.
TEST_F(Farm, ABatchOverSshToTwoHostsEqualsALocalRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "the loopback sshd hosts need root";
  if (!QFileInfo::exists("/usr/sbin/sshd")) GTEST_SKIP() << "sshd is not installed (openssh-server)";
  if (QStandardPaths::findExecutable("parallel").isEmpty()) GTEST_SKIP() << "GNU parallel is not installed";
  if (QThread::idealThreadCount() < 4) GTEST_SKIP() << "two hosts of two cores each need four cores";
  const QString keys = path("ssh");
  ASSERT_TRUE(QDir().mkpath(keys));
  // sshd wants its privilege separation folder.
  ASSERT_TRUE(QDir().mkpath("/run/sshd"));
  ASSERT_EQ(testmedia::runProgram("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", keys + "/host_key"}), 0);
  ASSERT_EQ(testmedia::runProgram("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", keys + "/client_key"}), 0);
  ASSERT_TRUE(QFile::copy(keys + "/client_key.pub", keys + "/authorized_keys"));

  // Four files and a long one, which is cut into jobs of its own.
  const QString film = path("src/film.mp4");
  ASSERT_TRUE(makeFilm(film));
  const QStringList sources = makeSources(4) + QStringList{film};
  // On as many cores as a host has: the encoder's threads weigh on the sizes.
  const Ran local = runIn(QDir::currentPath(), "taskset",
                          QStringList{"-c", "0,1", kCli} + convertArgs(sources, path("local")) + kCutArgs);
  ASSERT_EQ(local.status, 0) << local.err.toStdString();
  const QStringList jobs = emitJobs(sources, path("farm"), path("jobs"), kCutArgs);
  ASSERT_GE(jobs.filter("-film-piece-").size(), 3);

  LoopbackHost first(keys, "0,1");
  LoopbackHost second(keys, "2,3");
  ASSERT_TRUE(first.ready() && second.ready()) << "the loopback sshd did not let the test in";
  ASSERT_TRUE(testmedia::writeFile(path("hosts"), (first.loginLine() + "\n" + second.loginLine() + "\n").toUtf8()));
  const Ran parallel = runIn(path("elsewhere"), "bash",
                             {"-c",
                              "parallel --will-cite --env PATH --joblog \"$2\" --sshloginfile \"$1\" < \"$3\"/jobs.txt && "
                              "parallel --will-cite --env PATH --sshloginfile \"$1\" < \"$3\"/join.txt",
                              "bash", path("hosts"), path("joblog"), path("jobs")});
  ASSERT_EQ(parallel.status, 0) << parallel.err.toStdString();
  expectSameOutputs(path("farm"), path("local"));

  QFile joblog(path("joblog"));
  ASSERT_TRUE(joblog.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(joblog.readAll());
  for (const LoopbackHost* host : {&first, &second}) {
    EXPECT_TRUE(log.contains(host->sshWords().join(' '))) << "a host took no job:\n" << log.toStdString();
  }
  EXPECT_EQ(cli({"jobs", path("jobs")}).out.trimmed().split('\n').last(),
            QStringLiteral("%1 done, 0 running, 0 left").arg(jobs.size()));
}

}  // namespace
