// Runs that go wrong as they do for users: killed and run again, run three at
// once into one folder, a source cut while it converts, a worker that stops.
// Through the real ferrowind-cli and real workers; every output read back.
#include "CliSupport.h"
#include "media/probe/TFFDecoder.h"
#include "support/SampleDisc.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <functional>

namespace ferrowind {
namespace {

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

using clitest::mp4Profile;

QStringList convertArgs(const QStringList& files, const QString& out) {
  return QStringList{"convert"} + files + QStringList{"--profile", QString::number(mp4Profile()), "--output", out};
}

QStringList partsIn(const QString& folder) {
  return QDir(folder).entryList({".*ferrowind-part-*"}, QDir::Files | QDir::Hidden);
}

using clitest::waitFor;

MediaFacts factsOf(const QString& file) {
  TFFDecoder decoder;
  EXPECT_TRUE(decoder.open(file)) << file.toStdString() << ": " << decoder.lastError().toStdString();
  return decoder.facts();
}

QString lastLine(const QString& text) { return text.trimmed().split('\n').last().trimmed(); }

class BatchFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_GE(mp4Profile(), 0);
  }
  QString path(const QString& name) const { return m_dir.filePath(name); }
  QTemporaryDir m_dir;
};

// A container hands every run the same process id: a killed run's part must
// not stop the next one, and the next one removes it.
TEST_F(BatchFaults, AKilledRunInAPidNamespaceLeavesNothingThatStopsTheNext) {
  if (::geteuid() != 0) GTEST_SKIP() << "a PID namespace needs root";
  const QString source = path("long.mp4");
  ASSERT_TRUE(testmedia::makeClip(source, 30, 320, 240, 25, true, {"-preset", "ultrafast"}));
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  const QStringList inNamespace = QStringList{"--pid", "--fork", kCli} + convertArgs({source}, out);

  QProcess killed;
  killed.start("unshare", inNamespace);
  ASSERT_TRUE(killed.waitForStarted());
  ASSERT_TRUE(waitFor([&] { return partsIn(out).size() == 1 && QFileInfo(out + "/" + partsIn(out)[0]).size() > 0; },
                      30000));
  const QList<qint64> cli = testmedia::childProcessesOf(killed.processId());
  ASSERT_EQ(cli.size(), 1);
  ::kill(pid_t(cli[0]), SIGKILL);
  ASSERT_TRUE(killed.waitForFinished(10000));
  const QStringList left = partsIn(out);
  ASSERT_EQ(left.size(), 1);  // what SIGKILL leaves

  QProcess again;
  again.start("unshare", inNamespace);
  ASSERT_TRUE(again.waitForStarted());
  // The run removes the abandoned part before its task starts.
  ASSERT_TRUE(waitFor([&] { return !partsIn(out).contains(left[0]); }, 30000));
  ASSERT_TRUE(again.waitForFinished(120000));
  const QString err = QString::fromUtf8(again.readAllStandardError());
  EXPECT_EQ(again.exitCode(), 0) << err.toStdString();
  const QString output = QString::fromUtf8(again.readAllStandardOutput()).trimmed();
  EXPECT_NEAR(double(factsOf(output).durationMicros), 30e6, 0.3e6);
  EXPECT_TRUE(partsIn(out).isEmpty()) << partsIn(out).join(", ").toStdString();
}

// Three runs of one source into one folder at once: three whole files, none
// thrown away, none overwritten.
TEST_F(BatchFaults, ThreeRunsIntoOneFolderAtOnceEachKeepTheirFile) {
  const QString source = path("clip.mp4");
  ASSERT_TRUE(testmedia::makeClip(source, 3));
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  std::vector<std::unique_ptr<QProcess>> runs;
  for (int i = 0; i < 3; ++i) {
    runs.push_back(std::make_unique<QProcess>());
    runs.back()->start(kCli, convertArgs({source}, out));
  }
  QStringList outputs;
  for (auto& run : runs) {
    ASSERT_TRUE(run->waitForFinished(120000));
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    outputs << QString::fromUtf8(run->readAllStandardOutput()).trimmed();
  }
  outputs.sort();
  outputs.removeDuplicates();
  ASSERT_EQ(outputs.size(), 3) << outputs.join(", ").toStdString();
  for (const QString& output : outputs) {
    SCOPED_TRACE(output.toStdString());
    const MediaFacts facts = factsOf(output);
    EXPECT_EQ(facts.videoCodec, "h264");
    EXPECT_NEAR(double(facts.durationMicros), 3e6, 0.15e6);
  }
  EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A source cut while it converts: the output is kept under its name, but the
// run calls it what it is and fails.
TEST_F(BatchFaults, ASourceCutWhileItConvertsEndsEarlyAndIsKept) {
  const QString source = path("growing.mkv");
  ASSERT_TRUE(testmedia::makeClip(source, 60, 640, 480, 25, true, {"-c:v", "mpeg4", "-q:v", "2"}));
  const QString good = path("good.mp4");
  ASSERT_TRUE(testmedia::makeClip(good, 2));
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  QProcess cli;
  cli.start(kCli, convertArgs({source, good}, out) + QStringList{"--batch", "1"});
  ASSERT_TRUE(cli.waitForStarted());
  ASSERT_TRUE(waitFor([&] { return partsIn(out).size() == 1 && QFileInfo(out + "/" + partsIn(out)[0]).size() > 0; },
                      30000));
  ASSERT_TRUE(QFile::resize(source, QFileInfo(source).size() * 3 / 10));
  ASSERT_TRUE(cli.waitForFinished(120000));
  const QString err = QString::fromUtf8(cli.readAllStandardError());
  EXPECT_EQ(cli.exitCode(), 1) << err.toStdString();
  EXPECT_EQ(lastLine(err), "ferrowind-cli: 1 of 2 tasks finished, 0 failed, 1 ended early") << err.toStdString();
  const QRegularExpression told(QStringLiteral("failed %1: ended early at (\\d\\d:\\d\\d:\\d\\d) of 00:01:00 \\(kept as (.+)\\)")
                                    .arg(QRegularExpression::escape(source)));
  const QRegularExpressionMatch match = told.match(err);
  ASSERT_TRUE(match.hasMatch()) << err.toStdString();
  const QString kept = match.captured(2);
  EXPECT_EQ(QFileInfo(kept).absolutePath(), out);
  // The kept file holds what was written, and the row's time says as much.
  const int64_t written = factsOf(kept).durationMicros;
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 40e6);
  const QStringList hms = match.captured(1).split(':');
  EXPECT_NEAR(hms[1].toInt() * 60 + hms[2].toInt(), written / 1e6, 1.5);
  // Only the whole file counts as finished.
  const QString printed = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
  EXPECT_TRUE(QFileInfo(printed).fileName().startsWith("good")) << printed.toStdString();
  EXPECT_TRUE(partsIn(out).isEmpty());
}

// An incomplete download: the index at the front names the whole length, the
// data stops at 40 %. What there is converts and stays; the run says so.
TEST_F(BatchFaults, AnIncompleteDownloadEndsEarlyAndIsKept) {
  const QString whole = path("whole.mp4");
  ASSERT_TRUE(testmedia::makeClip(whole, 10, 320, 240, 25, true, {"-movflags", "+faststart"}));
  const QString partial = path("download.mp4");
  QFile in(whole);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  ASSERT_TRUE(testmedia::writeFile(partial, in.read(in.size() * 4 / 10)));
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  QString printed, err;
  EXPECT_EQ(testmedia::runProgram(kCli, convertArgs({partial}, out), &printed, &err), 1);
  const QRegularExpression told(
      QStringLiteral("failed %1: ended early at 00:00:0(\\d) of 00:00:10 \\(kept as (.+)\\)").arg(QRegularExpression::escape(partial)));
  const QRegularExpressionMatch match = told.match(err);
  ASSERT_TRUE(match.hasMatch()) << err.toStdString();
  EXPECT_EQ(lastLine(err), "ferrowind-cli: 0 of 1 tasks finished, 0 failed, 1 ended early");
  EXPECT_TRUE(printed.trimmed().isEmpty()) << printed.toStdString();
  const MediaFacts facts = factsOf(match.captured(2));
  EXPECT_EQ(facts.videoCodec, "h264");
  EXPECT_NEAR(facts.durationMicros / 1e6, match.captured(1).toInt(), 1.0);
  EXPECT_NEAR(facts.durationMicros / 1e6, 4.0, 1.5);
  EXPECT_TRUE(partsIn(out).isEmpty());
}

// A worker that stops (here by SIGSTOP) is told as not responding once the
// limit passes; when it goes on, the task finishes as usual.
TEST_F(BatchFaults, AStalledWorkerIsToldAsNotResponding) {
  const QString source = path("clip.mp4");
  ASSERT_TRUE(testmedia::makeClip(source, 20, 640, 480));
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  QProcess cli;
  cli.start(kCli, convertArgs({source}, out) + QStringList{"--stall-limit", "2"});
  ASSERT_TRUE(cli.waitForStarted());
  QString err;
  auto readErr = [&] {
    cli.waitForReadyRead(20);
    err += QString::fromUtf8(cli.readAllStandardError());
  };
  ASSERT_TRUE(waitFor([&] { readErr(); return err.contains("task 1 ["); }, 30000)) << err.toStdString();
  const QList<qint64> workers = testmedia::childProcessesOf(cli.processId());
  ASSERT_EQ(workers.size(), 1);
  ASSERT_EQ(::kill(pid_t(workers[0]), SIGSTOP), 0);
  const bool told = waitFor([&] { readErr(); return err.contains("task 1 not responding: " + source); }, 15000);
  ::kill(pid_t(workers[0]), SIGCONT);
  ASSERT_TRUE(told) << err.toStdString();
  ASSERT_TRUE(cli.waitForFinished(120000));
  readErr();
  EXPECT_TRUE(err.contains("task 1 goes on: " + source)) << err.toStdString();
  EXPECT_EQ(cli.exitCode(), 0) << err.toStdString();
  EXPECT_NEAR(double(factsOf(QString::fromUtf8(cli.readAllStandardOutput()).trimmed()).durationMicros), 20e6, 0.2e6);
}

// A source with odd sides through a profile that keeps the source's size:
// the encoder's 4:2:0 pictures need even ones, and the picture keeps its shape.
TEST_F(BatchFaults, AnOddSizedSourceConvertsAtTheNearestSizeTheEncoderTakes) {
  const QString source = path("odd.mkv");
  ASSERT_TRUE(testmedia::makeClip(source, 2, 321, 241, 25, true, {"-c:v", "mpeg4"}));
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  QString printed, err;
  ASSERT_EQ(testmedia::runProgram(kCli, convertArgs({source}, out), &printed, &err), 0) << err.toStdString();
  const MediaFacts facts = factsOf(printed.trimmed());
  EXPECT_EQ(facts.videoCodec, "h264");
  EXPECT_EQ(facts.width, 320);
  EXPECT_EQ(facts.height, 240);
  EXPECT_NEAR(facts.displayAspect, 321.0 / 241.0, 0.01);
  EXPECT_NEAR(double(facts.durationMicros), 2e6, 0.1e6);
}

// A title named on the command line whose tables cannot be read is left out
// with a line of the program's own; the other named titles convert, and the
// disc library's own complaints stay off the terminal.
TEST_F(BatchFaults, AnUnreadableNamedTitleIsLeftOutAndTheRestConvert) {
  REQUIRE_SAMPLE_DISC(disc);
  const QString copy = path("damaged");
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  for (const char* name : {"VTS_02_0.IFO", "VTS_02_0.BUP"}) ASSERT_TRUE(testmedia::writeFile(copy + "/VIDEO_TS/" + name, ""));
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  QString printed, err;
  const int code = testmedia::runProgram(
      kCli, {"convert", "--dvd", copy, "--title", "1", "--title", "2", "--profile", QString::number(mp4Profile()),
             "--output", out},
      &printed, &err);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(err.contains("left out title 2: it cannot be read from " + copy)) << err.toStdString();
  EXPECT_EQ(lastLine(err), "ferrowind-cli: 1 of 1 tasks finished, 0 failed, 1 file left out") << err.toStdString();
  EXPECT_FALSE(err.contains("libdvdread")) << err.toStdString();
  ASSERT_EQ(printed.trimmed().split('\n').size(), 1) << printed.toStdString();
  const MediaFacts facts = factsOf(printed.trimmed());
  EXPECT_EQ(facts.videoCodec, "h264");
  EXPECT_NEAR(double(facts.durationMicros), 4e6, 0.3e6);
}

// Elementary streams state no length, or one guessed from the largest bit
// rate their header may name (an MPEG-1 stream of 100 pictures "lasts" 14 ms):
// their pictures tell how long they run, and all of them are converted.
TEST_F(BatchFaults, ElementaryStreamsAreMeasuredByTheirPictures) {
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  for (const auto& [name, codec] : {std::pair{"clip.m1v", "mpeg1video"}, std::pair{"clip.h264", "libx264"}}) {
    SCOPED_TRACE(name);
    const QString source = path(name);
    ASSERT_EQ(testmedia::runProgram("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                               "testsrc=size=320x240:rate=25", "-frames:v", "100", "-c:v", codec,
                                               source}),
              0);
    QString printed, err;
    ASSERT_EQ(testmedia::runProgram(kCli, convertArgs({source}, out), &printed, &err), 0) << err.toStdString();
    const MediaFacts facts = factsOf(printed.trimmed());
    EXPECT_EQ(facts.videoCodec, "h264");
    EXPECT_NEAR(double(facts.durationMicros), 4e6, 0.1e6);
  }
}

// An output folder that takes no files is refused once, before anything runs.
TEST_F(BatchFaults, AnUnwritableOutputFolderIsRefusedOnceBeforeTheRun) {
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  const QString source = path("clip.mp4");
  ASSERT_TRUE(testmedia::makeClip(source, 1));
  const QString out = path("locked");
  ASSERT_TRUE(QDir().mkpath(out));
  ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
  QString printed, err;
  const int code = testmedia::runProgram(kCli, convertArgs({source}, out), &printed, &err);
  QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.trimmed(), "ferrowind-cli: the output folder " + out + " is not writable");
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace ferrowind
