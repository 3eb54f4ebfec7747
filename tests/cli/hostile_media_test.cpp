// Hostile inputs and faults through `ferrowind-cli convert`, each beside a good
// clip: the user is told, the batch goes on, nothing existing is overwritten,
// no partial or hidden file and no process is left.
#include "media/probe/TFFDecoder.h"
#include "sources/SourceRowValues.h"
#include "support/HostileMedia.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <functional>

namespace ferrowind {
namespace {

using hostilemedia::Outcome;

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

int mp4Profile() {
  static const int index = [] {
    QString out;
    if (testmedia::runProgram(kCli, {"catalogue"}, &out) != 0) return -1;
    const QJsonArray profiles = QJsonDocument::fromJson(out.toUtf8()).array();
    for (int i = 0; i < profiles.size(); ++i) {
      if (profiles[i].toObject()["Name"].toString() == "MP4 Video (*.mp4)") return i;
    }
    return -1;
  }();
  return index;
}

// The name the output of `file` as the list's item number `row` (from 0)
// would take in a free folder.
QString outputName(const QString& file, int row) { return outputBaseNameFor(file, row) + ".mp4"; }

// What the program told, without its progress lines.
QString toldLines(const QString& err) {
  QStringList told;
  for (const QString& line : err.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts)) {
    if (!line.trimmed().startsWith("task ")) told << line.trimmed();
  }
  return told.join(" / ");
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One run of the command line, with what it printed.
struct CliRun {
  int exitCode = -1;
  QStringList outputs;  // printed on stdout, one per converted file
  QString err;
};

// Runs `convert` one task at a time; `whileRunning` runs once the first worker
// is up (with the program's pid).
CliRun convert(const QStringList& files, const QString& out, const std::function<void(qint64)>& whileRunning = {},
               const QStringList& wrapper = {}) {
  QStringList args = files;
  args += {"--profile", QString::number(mp4Profile()), "--batch", "1", "--output", out};
  QProcess cli;
  if (wrapper.isEmpty()) {
    cli.start(kCli, QStringList{"convert"} + args);
  } else {
    cli.start(wrapper.first(), wrapper.mid(1) + QStringList{kCli, "convert"} + args);
  }
  CliRun run;
  if (!cli.waitForStarted()) return run;
  if (whileRunning) {
    QElapsedTimer clock;
    clock.start();
    while (cli.state() == QProcess::Running && clock.elapsed() < 30000) {
      const QList<qint64> workers = testmedia::childProcessesOf(cli.processId());
      if (!workers.isEmpty()) {
        whileRunning(cli.processId());
        break;
      }
      QThread::msleep(10);
    }
  }
  if (!cli.waitForFinished(180000)) {
    cli.kill();
    cli.waitForFinished();
    return run;
  }
  run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  run.outputs = QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  run.err = QString::fromUtf8(cli.readAllStandardError());
  return run;
}

// What must hold after any run in `scratch`, whose outputs go to `out`: every
// printed output is a whole file there (read back: H.264, sound, duration), the
// sentinels keep their bytes, nothing else is left, and no process names the
// scratch folder any more.
void expectCleanEnd(const CliRun& run, const QString& scratch, const QString& out, const QStringList& sentinels,
                    const QHash<QString, qint64>& durations) {
  QStringList expected = sentinels;
  for (const QString& output : run.outputs) {
    SCOPED_TRACE(output.toStdString());
    const QFileInfo info(output);
    EXPECT_EQ(info.absolutePath(), QDir(out).absolutePath());
    expected << info.fileName();
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(output)) << decoder.lastError().toStdString();
    const MediaFacts& facts = decoder.facts();
    EXPECT_GT(facts.durationMicros, 0);
    if (facts.videoStreamIndex >= 0) {
      EXPECT_EQ(facts.videoCodec, "h264");
    }
    for (auto it = durations.begin(); it != durations.end(); ++it) {
      if (info.completeBaseName().startsWith(it.key())) {
        EXPECT_NEAR(double(facts.durationMicros), double(it.value()), it.value() * 0.1);
        EXPECT_EQ(facts.audioCodec, "aac");
      }
    }
  }
  // An output whose input ended early is kept, and the run says where.
  const QRegularExpression keptAs(QStringLiteral(": ended early at [0-9:]+ of [0-9:]+ \\(kept as (.+)\\)"));
  for (auto kept = keptAs.globalMatch(run.err); kept.hasNext();) {
    const QFileInfo info(kept.next().captured(1));
    EXPECT_EQ(info.absolutePath(), QDir(out).absolutePath());
    EXPECT_TRUE(info.isFile());
    expected << info.fileName();
  }
  for (const QString& name : sentinels) {
    EXPECT_EQ(bytesOf(out + "/" + name), hostilemedia::sentinelBytes()) << name.toStdString() << " was overwritten";
  }
  EXPECT_EQ(hostilemedia::unexpectedFiles(out, expected), QStringList()) << run.err.toStdString();
  EXPECT_TRUE(hostilemedia::waitUntilNoProcessNames(scratch)) << "a process still names " << scratch.toStdString();
}

class HostileCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_GE(mp4Profile(), 0);
    m_good = hostilemedia::goodClip(m_dir.path());
    ASSERT_FALSE(m_good.isEmpty());
  }

  // Makes the output folder `out` holding a sentinel under each of these
  // output names; false when it could not.
  static bool makeOutputFolder(const QString& out, const QStringList& sentinels) {
    if (!QDir().mkpath(out)) return false;
    for (const QString& sentinel : sentinels) {
      if (!testmedia::writeFile(out + "/" + sentinel, hostilemedia::sentinelBytes())) return false;
    }
    return true;
  }

  QTemporaryDir m_dir;
  QString m_good;
};

TEST_F(HostileCli, EachHostileInputIsToldOrConvertedAndTheGoodClipBesideItConverts) {
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  int index = 0;
  for (const hostilemedia::Input& input : hostilemedia::inputs()) {
    SCOPED_TRACE(input.label);
    const QString scratch = m_dir.filePath(QStringLiteral("case%1").arg(++index));
    ASSERT_TRUE(QDir().mkpath(scratch));
    const QString good = scratch + "/good.mp4";
    ASSERT_TRUE(QFile::copy(m_good, good));
    const QString hostile = input.make(scratch, m_good);
    ASSERT_FALSE(hostile.isEmpty());
    const QString hostileBase = QFileInfo(hostile).completeBaseName();
    const QStringList sentinels = {outputName(hostile, 0), outputName(good, 0), outputName(good, 1)};
    const QString out = scratch + "/out";
    ASSERT_TRUE(makeOutputFolder(out, sentinels));

    const CliRun run = convert({hostile, good}, out);
    const bool hostileConverted = run.outputs.size() == 2;
    switch (input.outcome) {
      case Outcome::Converts:
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(hostileConverted) << run.err.toStdString();
        break;
      case Outcome::Refused:
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.outputs.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(hostile)) << run.err.toStdString();
        break;
      case Outcome::Either:
        EXPECT_EQ(run.exitCode, hostileConverted ? 0 : 1) << run.err.toStdString();
        if (!hostileConverted) {
          EXPECT_TRUE(run.err.contains(hostile)) << run.err.toStdString();
        }
        break;
    }
    // Only the program's own lines: none of the media libraries' log lines.
    EXPECT_FALSE(run.err.contains(QRegularExpression(QStringLiteral("\\[[^\\]]+ @ 0x[0-9a-f]+\\]"))))
        << run.err.toStdString();
    // The good clip after it converted whatever came before.
    ASSERT_FALSE(run.outputs.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(run.outputs.last()).fileName().startsWith("good")) << run.outputs.last().toStdString();
    QHash<QString, qint64> durations{{"good", 4000000}};
    if (input.outcome == Outcome::Converts) durations.insert(hostileBase, 4000000);
    expectCleanEnd(run, scratch, out, sentinels, durations);
    std::printf("[ hostile ] %s | exit %d | %s | left: %s\n", input.label, run.exitCode,
                toldLines(run.err).toUtf8().constData(),
                QDir(out).entryList(QDir::Files | QDir::Hidden).join(", ").toUtf8().constData());
  }
}

// A file deleted or replaced by text after it was added, while the task
// before it runs.
TEST_F(HostileCli, AFileGoneOrReplacedBeforeItsTurnIsToldAndTheRunEnds) {
  const QString longClip = m_dir.filePath("long.mp4");
  ASSERT_TRUE(testmedia::makeClip(longClip, 10, 320, 240, 25, true));
  const struct {
    const char* label;
    std::function<bool(const QString&)> change;
  } cases[] = {
      {"deleted", [](const QString& path) { return QFile::remove(path); }},
      {"replaced by text", [](const QString& path) { return testmedia::writeFile(path, "now a shopping list\n"); }},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QString scratch = m_dir.filePath(QStringLiteral("changed%1").arg(++index));
    ASSERT_TRUE(QDir().mkpath(scratch));
    const QString first = scratch + "/first.mp4";
    const QString victim = scratch + "/victim.mp4";
    ASSERT_TRUE(QFile::copy(longClip, first));
    ASSERT_TRUE(QFile::copy(m_good, victim));
    const QStringList sentinels = {outputName(victim, 1)};
    const QString out = scratch + "/out";
    ASSERT_TRUE(makeOutputFolder(out, sentinels));
    bool changed = false;
    const CliRun run = convert({first, victim}, out, [&](qint64) { changed = c.change(victim); });
    ASSERT_TRUE(changed);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.outputs.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(victim)) << run.err.toStdString();
    expectCleanEnd(run, scratch, out, sentinels, {{"first", 10000000}});
    std::printf("[ hostile ] %s | exit %d | %s\n", c.label, run.exitCode, toldLines(run.err).toUtf8().constData());
  }
}

TEST_F(HostileCli, AKilledWorkerFailsItsTaskAndTheNextConverts) {
  const QString scratch = m_dir.filePath("killed");
  ASSERT_TRUE(QDir().mkpath(scratch));
  const QString first = scratch + "/first.mp4";
  ASSERT_TRUE(testmedia::makeClip(first, 30, 640, 480, 25, true));
  const QString good = scratch + "/good.mp4";
  ASSERT_TRUE(QFile::copy(m_good, good));
  const QString out = scratch + "/out";
  ASSERT_TRUE(makeOutputFolder(out, {}));
  QList<qint64> killed;
  const CliRun run = convert({first, good}, out, [&](qint64 cli) {
    killed = testmedia::childProcessesOf(cli);
    for (qint64 worker : killed) ::kill(pid_t(worker), SIGKILL);
  });
  ASSERT_FALSE(killed.isEmpty());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("failed " + first + ": ")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("signal 9")) << run.err.toStdString();
  ASSERT_EQ(run.outputs.size(), 1) << run.err.toStdString();
  expectCleanEnd(run, scratch, out, {}, {{"good", 4000000}});
  std::printf("[ hostile ] worker killed | exit %d | %s\n", run.exitCode, toldLines(run.err).toUtf8().constData());
}

TEST_F(HostileCli, AnOutputFolderThatIsNotWritableIsToldAndLeftAsItWas) {
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  const QString scratch = m_dir.filePath("readonly");
  ASSERT_TRUE(QDir().mkpath(scratch));
  const QString good = scratch + "/good.mp4";
  ASSERT_TRUE(QFile::copy(m_good, good));
  const QStringList sentinels = {outputName(good, 0)};
  const QString out = scratch + "/out";
  ASSERT_TRUE(makeOutputFolder(out, sentinels));
  ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
  const CliRun run = convert({good}, out);
  QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.outputs.isEmpty());
  EXPECT_TRUE(run.err.contains(out + " is not writable")) << run.err.toStdString();
  expectCleanEnd(run, scratch, out, sentinels, {});
  std::printf("[ hostile ] output folder not writable | exit %d | %s\n", run.exitCode,
              toldLines(run.err).toUtf8().constData());
}

// The output folder fills up while the worker writes: a small tmpfs where
// this process may mount one, else a limit on the size of files the program
// and its workers may write.
TEST_F(HostileCli, AnOutputFolderThatFillsUpFailsTheTaskAndLeavesNoPart) {
  const QString scratch = m_dir.filePath("full");
  ASSERT_TRUE(QDir().mkpath(scratch));
  const QString big = scratch + "/big.mp4";
  ASSERT_TRUE(testmedia::makeClip(big, 60, 640, 480, 25, true));
  const QString good = scratch + "/good.mp4";
  ASSERT_TRUE(QFile::copy(m_good, good));
  const QString out = scratch + "/out";
  ASSERT_TRUE(QDir().mkpath(out));
  // Room for the good clip's output once the failed one's part is gone.
  const qint64 room = 2 * 1024 * 1024;
  const bool mounted = hostilemedia::mountSmallFolder(out, room);
  const QStringList sentinels = {outputName(big, 0)};
  ASSERT_TRUE(testmedia::writeFile(out + "/" + sentinels[0], hostilemedia::sentinelBytes()));
  QStringList wrapper;
  if (!mounted) {
    // ulimit -f counts blocks of 512 bytes.
    wrapper = {"/bin/sh", "-c", QStringLiteral("ulimit -f %1 && exec \"$@\"").arg(room / 512), "sh"};
  }
  const CliRun run = convert({big, good}, out, {}, wrapper);
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.outputs.size(), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("failed " + big + ": ")) << run.err.toStdString();
  expectCleanEnd(run, scratch, out, sentinels, {{"good", 4000000}});
  std::printf("[ hostile ] output folder fills up (%s) | exit %d | %s\n", mounted ? "tmpfs" : "RLIMIT_FSIZE",
              run.exitCode, toldLines(run.err).toUtf8().constData());
  if (mounted) hostilemedia::unmountFolder(out);
}

}  // namespace
}  // namespace ferrowind
