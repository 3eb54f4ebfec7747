// The convert verb as scripts use it: the real executable, real workers.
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

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

int profileNamed(const QString& name) {
  QString out;
  if (testmedia::runProgram(kCli, {"catalogue"}, &out) != 0) return -1;
  const QJsonArray profiles = QJsonDocument::fromJson(out.toUtf8()).array();
  for (int i = 0; i < profiles.size(); ++i) {
    if (profiles[i].toObject()["Name"].toString() == name) return i;
  }
  return -1;
}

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
  EXPECT_EQ(printed.trimmed().split('\n').size(), 1) << printed.toStdString();
  EXPECT_NE(printed.trimmed(), output);  // a new name: the first output stays
  EXPECT_TRUE(QFileInfo(printed.trimmed()).isFile());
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
  const qint64 cliPid = cli.processId();
  QList<qint64> workers;
  QElapsedTimer timer;
  timer.start();
  while (workers.isEmpty() && timer.elapsed() < 20000) {
    QThread::msleep(20);
    workers = testmedia::childProcessesOf(cliPid);
  }
  ASSERT_FALSE(workers.isEmpty());
  ::kill(pid_t(cliPid), SIGKILL);
  cli.waitForFinished();
  timer.restart();
  while (!testmedia::processGone(workers[0]) && timer.elapsed() < 5000) QThread::msleep(20);
  EXPECT_TRUE(testmedia::processGone(workers[0])) << workers[0];
}

}  // namespace
}  // namespace ferrowind
