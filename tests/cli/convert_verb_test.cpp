// The convert verb as scripts use it: the real executable, real workers.
#include "CliSupport.h"
#include "media/probe/TFFDecoder.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>


namespace ferrowind {
namespace {

// Drives the convert verb of ferrowind-cli as a child process and judges it by exit code, the
// output paths on standard output and the messages on standard error. Each test finds the MP4
// profile through the catalogue verb and makes its clips in a temporary folder. The first two
// tests wait for the program to end; the interrupt and kill tests use QProcess instead, because
// they need its pid while it runs and watch for its child processes to know that work has begun.
const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

using clitest::profileNamed;

TEST(ConvertVerb, ConvertsGoodFilesReportsBadOnesAndPrintsTheOutputs) {
  QTemporaryDir dir;
  const int mp4 = profileNamed("MP4 Video (*.mp4)");
  ASSERT_GE(mp4, 0);
  const QString good = dir.filePath("good clip.mp4");
  ASSERT_TRUE(testmedia::makeClip(good, 2));
  const QString broken = dir.filePath("broken.mp4");
  ASSERT_TRUE(testmedia::writeFile(broken, "no video here"));
  const QString out = dir.filePath("out");
  ASSERT_TRUE(QDir().mkpath(out));

  QString printed, err;
  ASSERT_EQ(testmedia::runProgram(kCli, {"convert", good, "--profile", QString::number(mp4), "--output", out},
                                  &printed, &err),
            0)
      << err.toStdString();
  // One path is printed per converted file, so for a single input the trimmed text is the path
  // itself.
  const QString output = printed.trimmed();
  ASSERT_TRUE(QFileInfo(output).isFile()) << printed.toStdString();
  EXPECT_EQ(QFileInfo(output).absolutePath(), out);
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(output)) << decoder.lastError().toStdString();
  EXPECT_NEAR(decoder.facts().durationMicros, 2000000, 100000);

  // One bad file among the good: the good one is converted, the run fails.
  EXPECT_EQ(testmedia::runProgram(kCli, {"convert", broken, good, "--profile", QString::number(mp4), "--output", out},
                                  &printed, &err),
            1);
  EXPECT_TRUE(err.contains("broken.mp4")) << err.toStdString();
  // The broken file was named first, so this one line also shows that its failure did not stop the
  // file after it.
  EXPECT_EQ(printed.trimmed().split('\n').size(), 1) << printed.toStdString();
  EXPECT_NE(printed.trimmed(), output);  // a new name: the first output stays
  EXPECT_TRUE(QFileInfo(printed.trimmed()).isFile());
}

// A Matroska clip whose sound is stored under a codec name no decoder knows:
// its picture reads, so it is added like any clip, and its worker fails.
bool makeUndecodableClip(const QString& path) {
  const QString plain = path + ".plain.mkv";
  // MP3 sound is stored in Matroska under the codec name A_MPEG/L3, which is replaced below.
  if (!testmedia::makeClip(plain, 1, 160, 120, 25, true, {"-c:v", "mpeg4", "-c:a", "libmp3lame"})) return false;
  QFile file(plain);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = file.readAll();
  // With a second match the replacement could also hit bytes that are not the codec name, so
  // anything but one is refused.
  if (bytes.count("A_MPEG/L3") != 1) return false;
  // Old and new name are both 9 bytes long, so the sizes and offsets stored in the file stay
  // right.
  return testmedia::writeFile(path, bytes.replace("A_MPEG/L3", "A_ZZZZ/L3"));
}

// Trimming first drops the final newline, which would otherwise make the last part empty. Empty
// text gives an empty string.
QString lastLine(const QString& text) { return text.trimmed().split('\n').last().trimmed(); }

TEST(ConvertVerb, TheLastLineCountsFinishedAndFailedTasksAndNamesEachFailure) {
  QTemporaryDir dir;
  const int mp4 = profileNamed("MP4 Video (*.mp4)");
  ASSERT_GE(mp4, 0);
  const QString good = dir.filePath("good.mp4");
  ASSERT_TRUE(testmedia::makeClip(good, 1));
  const QString bad1 = dir.filePath("bad one.mkv");
  const QString bad2 = dir.filePath("bad two.mkv");
  ASSERT_TRUE(makeUndecodableClip(bad1));
  ASSERT_TRUE(makeUndecodableClip(bad2));
  const QString out = dir.filePath("out");
  ASSERT_TRUE(QDir().mkpath(out));

  QString printed, err;
  EXPECT_EQ(testmedia::runProgram(kCli, {"convert", good, bad1, "--profile", QString::number(mp4), "--output", out},
                                  &printed, &err),
            1);
  EXPECT_EQ(lastLine(err), "ferrowind-cli: 1 of 2 tasks finished, 1 failed") << err.toStdString();
  EXPECT_TRUE(err.contains("failed " + bad1 + ": ")) << err.toStdString();
  EXPECT_TRUE(err.contains("Decoder")) << err.toStdString();  // the worker's own reason
  // A failed task must not be reported as a cancelled run; that word belongs to the interrupt
  // tested below.
  EXPECT_FALSE(err.contains("cancelled")) << err.toStdString();
  ASSERT_EQ(printed.trimmed().split('\n').size(), 1) << printed.toStdString();
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(printed.trimmed())) << printed.toStdString();
  EXPECT_NEAR(decoder.facts().durationMicros, 1000000, 100000);

  EXPECT_EQ(testmedia::runProgram(kCli, {"convert", bad1, bad2, "--profile", QString::number(mp4), "--output", out},
                                  &printed, &err),
            1);
  EXPECT_EQ(lastLine(err), "ferrowind-cli: 0 of 2 tasks finished, 2 failed") << err.toStdString();
  EXPECT_TRUE(err.contains("failed " + bad1 + ": ")) << err.toStdString();
  EXPECT_TRUE(err.contains("failed " + bad2 + ": ")) << err.toStdString();
  EXPECT_FALSE(err.contains("cancelled")) << err.toStdString();
  // No task finished, so no path may be printed.
  EXPECT_TRUE(printed.trimmed().isEmpty()) << printed.toStdString();

  // All well: the same line, and success.
  EXPECT_EQ(testmedia::runProgram(kCli, {"convert", good, "--profile", QString::number(mp4), "--output", out},
                                  &printed, &err),
            0);
  // On success the line comes without the "ferrowind-cli: " that starts it in the failed runs
  // above, and a script matching it has to allow for both.
  EXPECT_EQ(lastLine(err), "1 of 1 tasks finished, 0 failed") << err.toStdString();
}

// An interrupt is the one way to a cancelled run.
// Ctrl+C, a logout and a closed terminal cancel the run as the window's
// Cancel does: the workers end, their parts go, the files that finished are
// printed, and the status says which signal it was.
TEST(ConvertVerb, AStopSignalCancelsCleanlyAndPrintsWhatFinished) {
  const int mp4 = profileNamed("MP4 Video (*.mp4)");
  ASSERT_GE(mp4, 0);
  QTemporaryDir dir;
  const QString shortClip = dir.filePath("short.mp4");
  ASSERT_TRUE(testmedia::makeClip(shortClip, 1, 160, 120));
  const QString longClip = dir.filePath("long.mp4");
  ASSERT_TRUE(testmedia::makeClip(longClip, 60, 320, 240, 25, true, {"-preset", "ultrafast"}));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const QString out = dir.filePath(QStringLiteral("out%1").arg(signal));
    ASSERT_TRUE(QDir().mkpath(out));
    QProcess cli;
    cli.start(kCli, {"convert", shortClip, longClip, "--profile", QString::number(mp4), "--output", out, "--batch",
                     "1"});
    ASSERT_TRUE(cli.waitForStarted());
    // The second task runs once the first one's file is there.
    QElapsedTimer timer;
    timer.start();
    auto parts = [&] { return QDir(out).entryList({".*ferrowind-part-*"}, QDir::Files | QDir::Hidden); };
    while (timer.elapsed() < 30000 &&
           !(QDir(out).entryList({"short*.mp4"}, QDir::Files).size() == 1 && parts().size() == 1)) {
      QThread::msleep(20);
    }
    ASSERT_EQ(parts().size(), 1);
    const QList<qint64> workers = testmedia::childProcessesOf(cli.processId());
    ::kill(pid_t(cli.processId()), signal);
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 128 + signal);
    EXPECT_EQ(lastLine(QString::fromUtf8(cli.readAllStandardError())), "ferrowind-cli: cancelled");
    const QString printed = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
    EXPECT_EQ(QFileInfo(printed).fileName(), "short_mp4_Output_1.mp4") << printed.toStdString();
    EXPECT_TRUE(parts().isEmpty());
    for (const qint64 worker : workers) EXPECT_TRUE(testmedia::processGone(worker)) << worker;
  }
}

// However the program ends, its workers end with it.
TEST(ConvertVerb, WorkersDieWithAKilledProgram) {
  QTemporaryDir dir;
  const int mp4 = profileNamed("MP4 Video (*.mp4)");
  ASSERT_GE(mp4, 0);
  const QString longClip = dir.filePath("long.mp4");
  ASSERT_TRUE(testmedia::makeClip(longClip, 120, 320, 240, 25, true, {"-preset", "ultrafast"}));
  QProcess cli;
  cli.start(kCli, {"convert", longClip, "--profile", QString::number(mp4), "--output", dir.path()});
  ASSERT_TRUE(cli.waitForStarted());
  // Kept in a variable because QProcess gives 0 as the pid once the process has ended.
  const qint64 cliPid = cli.processId();
  QList<qint64> workers;
  QElapsedTimer timer;
  timer.start();
  while (workers.isEmpty() && timer.elapsed() < 20000) {
    QThread::msleep(20);
    workers = testmedia::childProcessesOf(cliPid);
  }
  // The loop above also ends on its time limit, and workers[0] below needs an entry.
  ASSERT_FALSE(workers.isEmpty());
  ::kill(pid_t(cliPid), SIGKILL);
  // SIGKILL cannot be caught, so the program had no chance to stop its workers itself. Waiting
  // makes sure it is gone before they are watched.
  cli.waitForFinished();
  // The workers get 5 seconds of their own, whatever the search for them took.
  timer.restart();
  // The worker is an orphan now; reaping it is its adopter's business.
  while (!testmedia::processEnded(workers[0]) && timer.elapsed() < 5000) QThread::msleep(20);
  EXPECT_TRUE(testmedia::processEnded(workers[0])) << workers[0];
}

}  // namespace
}  // namespace ferrowind
