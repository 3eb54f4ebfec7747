// A conversion killed at any moment (the program, or everything in a power
// cut that also loses the newest piece) and continued with --resume ends in
// the output an uninterrupted run makes. Through the real ferrowind-cli.
#include "support/Readback.h"
#include "CliSupport.h"
#include "support/DvdFixture.h"
#include "support/TestMedia.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>

namespace {

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

using clitest::mp4Profile;

using clitest::waitFor;

using testmedia::Readback;
using testmedia::readBack;

// The files in `folder`, without the empty parts and the journal a killed run
// was just writing: those are too new to tell from a running task's until a
// later run, which removes them.
QStringList filesLeft(const QString& folder) {
  QStringList names;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (file.fileName().contains(".ferrowind-part-") && file.size() == 0) continue;
    if (file.fileName().startsWith(".ferrowind-resume.json.") && file.fileName().endsWith(".tmp") &&
        file.lastModified() > QDateTime::currentDateTime().addSecs(-30))
      continue;
    names << file.fileName();
  }
  return names;
}

// The pieces the journal of `folder` records as finished.
int finishedPieces(const QString& folder) {
  QFile file(QDir(folder).filePath(".ferrowind-resume.json"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  int done = 0;
  for (const QJsonValue& task : QJsonDocument::fromJson(file.readAll()).object()["tasks"].toArray())
    for (const QJsonValue& piece : task.toObject()["segments"].toArray()) done += piece.toObject()["done"].toBool();
  return done;
}

class ResumeAfterKill : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_GE(mp4Profile(), 0);
    m_source = m_dir.filePath("film.mp4");
    ASSERT_TRUE(
        testmedia::makeClip(m_source, 30, 320, 240, 25, true, {"-c:v", "libx264", "-g", "50", "-c:a", "aac"}));
  }

  QStringList convertArgs(const QString& out, const QStringList& more) const {
    return QStringList{"convert", m_source, "--profile", QString::number(mp4Profile()), "--output", out,
                       "--batch", "1"} + more;
  }

  QTemporaryDir m_dir;
  QString m_source;
};

TEST_F(ResumeAfterKill, AKilledRunResumesToTheOutputOfAWholeRun) {
  const QString wholeFolder = m_dir.filePath("whole");
  QDir().mkpath(wholeFolder);
  QString out;
  QString err;
  ASSERT_EQ(testmedia::runProgram(kCli, convertArgs(wholeFolder, {}), &out, &err), 0) << err.toStdString();
  const QString wholeFile = out.trimmed();
  const Readback expected = readBack(wholeFile);
  ASSERT_EQ(expected.pictureTimes.size(), 750);

  const struct {
    const char* what;
    int piecesBeforeKill;  // -1: at a random moment
    bool powerCut;         // the newest finished piece is lost with the rest
  } cases[] = {
      {"killed at a random moment", -1, false},
      {"killed after a piece", 1, false},
      {"killed after pieces", 3, false},
      {"power cut after pieces", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = m_dir.filePath(QString::fromLatin1(c.what).replace(' ', '-'));
    QDir().mkpath(folder);
    QProcess run;
    run.start(kCli, convertArgs(folder, {"--segment-threshold", "10"}));
    ASSERT_TRUE(run.waitForStarted());
    if (c.piecesBeforeKill < 0) {
      QThread::msleep(QRandomGenerator::global()->bounded(100, 1500));
    } else {
      ASSERT_TRUE(waitFor([&] { return finishedPieces(folder) >= c.piecesBeforeKill; }, 120000));
    }
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(10000));
    // The workers die with the program; their unfinished parts stay until a later run.
    if (c.powerCut) {
      const QFileInfoList pieces =
          QDir(folder).entryInfoList({".*ferrowind-piece-*"}, QDir::Files | QDir::Hidden, QDir::Time);
      ASSERT_FALSE(pieces.isEmpty());
      QFile::remove(pieces.front().absoluteFilePath());
    }
    const bool finishedAlready = QFileInfo::exists(QDir(folder).filePath(QFileInfo(wholeFile).fileName()));
    ASSERT_EQ(testmedia::runProgram(kCli, convertArgs(folder, {"--segment-threshold", "10", "--resume"}), &out, &err),
              0)
        << err.toStdString();
    const QString resumed = out.trimmed();
    EXPECT_EQ(QFileInfo(resumed).fileName(), QFileInfo(wholeFile).fileName()) << err.toStdString();
    const Readback got = readBack(resumed);
    EXPECT_EQ(got.pictureTimes, expected.pictureTimes);
    EXPECT_NEAR(got.soundSeconds, expected.soundSeconds, 0.05);
    // Nothing else is left: no parts, no pieces, no journal.
    EXPECT_EQ(filesLeft(folder), QStringList{QFileInfo(resumed).fileName()});
    if (!finishedAlready && c.piecesBeforeKill > 0 && !c.powerCut) {
      EXPECT_FALSE(err.contains("converted anew"));
    }
  }
}

// The mean PSNR of `file`'s pictures against `reference`'s.
double meanPsnr(const QString& file, const QString& reference) {
  QString out, err;
  testmedia::runProgram("ffmpeg", {"-hide_banner", "-i", file, "-i", reference, "-lavfi", "[0:v][1:v]psnr", "-f",
                                   "null", "-"},
                        &out, &err);
  const int at = err.lastIndexOf("average:");
  return at < 0 ? 0 : err.mid(at + 8).section(' ', 0, 0).toDouble();
}

// The kinds of task whose pieces are made apart from a plain file's: the
// old-film look and noise through the effect hook, and a DVD title fed
// through a pipe. Killed after a piece, or in a power cut that loses the
// newest piece, each resumes to the uninterrupted run's pictures, times,
// sound and quality.
TEST_F(ResumeAfterKill, HookedAndTitleTasksResumeToTheOutputOfAWholeRun) {
  const QString image = dvdfixture::longTitleImage();
  ASSERT_FALSE(image.isEmpty());
  const struct {
    const char* what;
    QStringList source;  // the convert verb's source words
    QStringList set;
    int pictures;
  } kinds[] = {
      {"hooked", {m_source}, {"--set", "OldFilm=20", "--set", "Noise=30"}, 750},
      {"title", {"--dvd", image, "--title", "1"}, {"--set", "OutputWidth=-1", "--set", "OutputHeight=-1"}, 600},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    auto args = [&](const QString& out, const QStringList& more) {
      return QStringList{"convert"} + kind.source +
             QStringList{"--profile", QString::number(mp4Profile()), "--output", out, "--batch", "1"} + kind.set +
             more;
    };
    const QString wholeFolder = m_dir.filePath(QStringLiteral("%1-whole").arg(kind.what));
    QDir().mkpath(wholeFolder);
    QString out, err;
    ASSERT_EQ(testmedia::runProgram(kCli, args(wholeFolder, {}), &out, &err), 0) << err.toStdString();
    const QString wholeFile = out.trimmed();
    const Readback expected = readBack(wholeFile);
    ASSERT_EQ(expected.pictureTimes.size(), kind.pictures);
    const QString cutFolder = m_dir.filePath(QStringLiteral("%1-cut").arg(kind.what));
    QDir().mkpath(cutFolder);
    ASSERT_EQ(testmedia::runProgram(kCli, args(cutFolder, {"--segment-threshold", "10"}), &out, &err), 0)
        << err.toStdString();
    // Two encodes of the same pictures: what a resumed run is measured by.
    const double cutQuality = meanPsnr(out.trimmed(), wholeFile);
    ASSERT_GT(cutQuality, 30.0);

    for (const bool powerCut : {false, true}) {
      SCOPED_TRACE(powerCut ? "power cut after pieces" : "killed after a piece");
      const QString folder = m_dir.filePath(QStringLiteral("%1-%2").arg(kind.what).arg(powerCut));
      QDir().mkpath(folder);
      QProcess run;
      run.start(kCli, args(folder, {"--segment-threshold", "10"}));
      ASSERT_TRUE(run.waitForStarted());
      ASSERT_TRUE(waitFor([&] { return finishedPieces(folder) >= (powerCut ? 2 : 1); }, 120000));
      ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
      ASSERT_TRUE(run.waitForFinished(10000));
      if (powerCut) {
        // The workers died with the program; the newest piece never reached the disc.
        const QFileInfoList pieces =
            QDir(folder).entryInfoList({".*ferrowind-piece-*"}, QDir::Files | QDir::Hidden, QDir::Time);
        ASSERT_FALSE(pieces.isEmpty());
        QFile::remove(pieces.front().absoluteFilePath());
      }
      ASSERT_EQ(testmedia::runProgram(kCli, args(folder, {"--segment-threshold", "10", "--resume"}), &out, &err), 0)
          << err.toStdString();
      const QString resumed = out.trimmed();
      EXPECT_EQ(QFileInfo(resumed).fileName(), QFileInfo(wholeFile).fileName());
      const Readback got = readBack(resumed);
      EXPECT_EQ(got.pictureTimes, expected.pictureTimes);
      EXPECT_NEAR(got.soundSeconds, expected.soundSeconds, 0.06);
      EXPECT_NEAR(meanPsnr(resumed, wholeFile), cutQuality, 1.0);
      EXPECT_EQ(filesLeft(folder), QStringList{QFileInfo(resumed).fileName()});
    }
  }
}

TEST_F(ResumeAfterKill, ASourceChangedSinceIsConvertedAnewAndSaid) {
  const QString folder = m_dir.filePath("changed");
  QDir().mkpath(folder);
  QProcess run;
  run.start(kCli, convertArgs(folder, {"--segment-threshold", "10"}));
  ASSERT_TRUE(run.waitForStarted());
  ASSERT_TRUE(waitFor([&] { return finishedPieces(folder) >= 1; }, 120000));
  ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
  ASSERT_TRUE(run.waitForFinished(10000));
  // The source is replaced by a shorter one under the same name.
  ASSERT_TRUE(testmedia::makeClip(m_source, 20, 320, 240, 25, true, {"-c:v", "libx264", "-g", "50", "-c:a", "aac"}));
  QString out;
  QString err;
  ASSERT_EQ(testmedia::runProgram(kCli, convertArgs(folder, {"--segment-threshold", "10", "--resume"}), &out, &err), 0)
      << err.toStdString();
  EXPECT_TRUE(err.contains(m_source + " changed since the last run and is converted anew")) << err.toStdString();
  EXPECT_EQ(readBack(out.trimmed()).pictureTimes.size(), 500);
  EXPECT_EQ(filesLeft(folder).size(), 1) << filesLeft(folder).join(' ').toStdString();
}

}  // namespace
