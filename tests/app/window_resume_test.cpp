// The window killed in the middle of a conversion (SIGKILL, at a random
// moment) offers at its next start to continue: Yes restores the list and
// ends in the output an uninterrupted run makes, No leaves nothing of the
// unfinished batch, and a source that changed since is converted anew and
// said in its row. Through the real program start (window_run_driver).
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <map>

namespace {

const QString kDriver = QStringLiteral(FERROWIND_WINDOW_DRIVER);
const QString kQuestion = QStringLiteral("Quillbeck Ferrowind|The last conversion did not finish. Resume it?");

// What tells two outputs apart for a viewer.
struct Readback {
  QString codec;
  double seconds = 0;
  int frames = 0;
  bool operator==(const Readback&) const = default;
};

void PrintTo(const Readback& r, std::ostream* os) {
  *os << r.codec.toStdString() << " " << r.seconds << " s " << r.frames << " frames";
}

Readback readBack(const QString& file) {
  QString out;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                                    "stream=codec_name,nb_read_packets:format=duration", "-of", "default=nw=1", file},
                        &out);
  Readback result;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    const QString key = line.section('=', 0, 0);
    const QString value = line.section('=', 1);
    if (key == "codec_name") result.codec = value;
    if (key == "nb_read_packets") result.frames = value.toInt();
    // To the tenth: the sound's last packet may end a few milliseconds apart.
    if (key == "duration") result.seconds = std::round(value.toDouble() * 10) / 10;
  }
  return result;
}

QProcessEnvironment driverEnvironment(const QString& runtimeDir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", runtimeDir);
  return env;
}

// Runs the driver to its report; `whileRunning` is called every 20 ms meanwhile.
QJsonObject runDriver(const QStringList& args, const std::function<void()>& whileRunning = {}) {
  QTemporaryDir runtime;
  QProcess driver;
  driver.setProcessEnvironment(driverEnvironment(runtime.path()));
  driver.start(kDriver, args);
  QElapsedTimer running;
  running.start();
  while (!driver.waitForFinished(20) && running.elapsed() < 240000) {
    if (whileRunning) whileRunning();
  }
  if (driver.state() != QProcess::NotRunning || driver.exitCode() != 0) {
    ADD_FAILURE() << "driver " << args.join(' ').toStdString() << " failed: " << driver.readAllStandardError().toStdString();
    return {};
  }
  const QByteArray out = driver.readAllStandardOutput();
  return QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
}

QString journalOf(const QString& programFolder) { return programFolder + "/OutputVideo/.ferrowind-resume.json"; }

// The piece files the journal records as finished, by piece number.
std::map<int, QString> finishedPieces(const QString& programFolder) {
  QFile file(journalOf(programFolder));
  std::map<int, QString> pieces;
  if (!file.open(QIODevice::ReadOnly)) return pieces;
  for (const QJsonValue& task : QJsonDocument::fromJson(file.readAll()).object()["tasks"].toArray()) {
    const QJsonArray segments = task["segments"].toArray();
    for (qsizetype k = 0; k < segments.size(); ++k) {
      if (segments[k]["done"].toBool()) pieces[int(k)] = segments[k]["part"]["file"].toString();
    }
  }
  return pieces;
}

// The piece files in the folder now, by piece number (".NAME.ferrowind-piece-K-RANDOM.nut").
std::multimap<int, QString> pieceFilesIn(const QString& folder) {
  static const QRegularExpression piece(QStringLiteral("ferrowind-piece-(\\d+)-"));
  std::multimap<int, QString> found;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch match = piece.match(name);
    if (match.hasMatch()) found.emplace(match.captured(1).toInt(), name);
  }
  return found;
}

// The files in `folder`, without the empty parts a killed run was just
// making: those are too new to tell from a running task's until a later
// start, which removes them.
QStringList filesIn(const QString& folder) {
  QStringList names;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (file.fileName().contains(".ferrowind-part-") && file.size() == 0) continue;
    names << file.fileName();
  }
  return names;
}

class WindowResume : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    s_source = s_dir->filePath("film.mp4");
    // Past the length from which a task is cut into pieces, at the profile's
    // own rate (a task that changes the rate runs whole).
    ASSERT_TRUE(testmedia::makeClip(s_source, 130, 320, 240, 29.97, true, {"-c:v", "libx264", "-g", "50", "-c:a", "aac"}));
    // The uninterrupted run every resumed one is held against.
    const QString whole = s_dir->filePath("whole");
    ASSERT_TRUE(testapp::fillProgramFolder(whole));
    const QJsonObject report = runDriver({"convert", whole, s_source});
    const QJsonArray rows = report["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows[0]["percent"].toInt(), 100);
    s_outputName = QFileInfo(rows[0]["written"].toString()).fileName();
    s_whole = readBack(rows[0]["written"].toString());
    ASSERT_GT(s_whole.frames, 0);
    ASSERT_NEAR(s_whole.seconds, 130, 0.2);
  }
  static void TearDownTestSuite() { delete s_dir; }

  // A window in a fresh program folder converting the source, killed at a
  // random moment after its batch began.
  QString killedRun(const char* name, bool afterAPiece = false) {
    const QString program = s_dir->filePath(name);
    EXPECT_TRUE(testapp::fillProgramFolder(program));
    QTemporaryDir runtime;
    QProcess driver;
    driver.setProcessEnvironment(driverEnvironment(runtime.path()));
    driver.start(kDriver, {"convert", program, s_source});
    EXPECT_TRUE(driver.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(journalOf(program)); }, 60000));
    if (afterAPiece) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !finishedPieces(program).empty(); }, 60000));
    }
    const int atMs = QRandomGenerator::global()->bounded(0, 700);
    QTest::qWait(atMs);
    ::kill(pid_t(driver.processId()), SIGKILL);
    EXPECT_TRUE(driver.waitForFinished(10000));
    // The run was stopped before its end: its journal is there to continue from.
    EXPECT_TRUE(QFileInfo::exists(journalOf(program))) << "killed " << atMs << " ms in; the run had ended";
    return program;
  }

  static QTemporaryDir* s_dir;
  static QString s_source;
  static QString s_outputName;
  static Readback s_whole;
};

QTemporaryDir* WindowResume::s_dir = nullptr;
QString WindowResume::s_source;
QString WindowResume::s_outputName;
Readback WindowResume::s_whole;

TEST_F(WindowResume, YesRestoresTheListAndEndsInTheOutputOfAnUninterruptedRun) {
  const QString program = killedRun("yes", true);
  // The pieces finished before the kill are kept, not encoded again.
  const std::map<int, QString> kept = finishedPieces(program);
  std::multimap<int, QString> seen;
  const QJsonObject report = runDriver({"resume", program, "yes"}, [&] {
    for (const auto& each : pieceFilesIn(program + "/OutputVideo")) {
      if (kept.count(each.first) && each.second != kept.at(each.first)) seen.insert(each);
    }
  });
  EXPECT_TRUE(seen.empty()) << seen.size() << " finished pieces were encoded again, the first " << seen.begin()->second.toStdString();
  EXPECT_EQ(report["boxes"].toArray(), QJsonArray{kQuestion});
  const QJsonArray rows = report["rows"].toArray();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["source"].toString(), s_source);
  EXPECT_TRUE(rows[0]["checked"].toBool());
  EXPECT_EQ(rows[0]["percent"].toInt(), 100);
  const QString written = rows[0]["written"].toString();
  EXPECT_EQ(QFileInfo(written).fileName(), s_outputName);
  EXPECT_EQ(readBack(written), s_whole);
  // Nothing else is left: no journal, no pieces, no parts.
  EXPECT_EQ(filesIn(program + "/OutputVideo"), QStringList{s_outputName});
}

TEST_F(WindowResume, NoLeavesNothingOfTheUnfinishedBatchAndEscapeDecidesNothing) {
  const QString program = killedRun("no");
  // Escape (or closing the box) keeps the batch for the next start.
  const QJsonObject later = runDriver({"resume", program, "escape"});
  EXPECT_EQ(later["boxes"].toArray(), QJsonArray{kQuestion});
  EXPECT_TRUE(later["rows"].toArray().isEmpty());
  EXPECT_TRUE(QFileInfo::exists(journalOf(program)));
  const QJsonObject report = runDriver({"resume", program, "no"});
  EXPECT_EQ(report["boxes"].toArray(), QJsonArray{kQuestion});
  EXPECT_TRUE(report["rows"].toArray().isEmpty());
  EXPECT_TRUE(filesIn(program + "/OutputVideo").isEmpty()) << filesIn(program + "/OutputVideo").join(' ').toStdString();
  // And the next start asks nothing.
  EXPECT_TRUE(runDriver({"resume", program, "yes"})["boxes"].toArray().isEmpty());
}

TEST_F(WindowResume, ASourceChangedSinceIsConvertedAnewAndTheRowSaysSo) {
  const QString program = killedRun("changed");
  // The source is replaced by a shorter one under the same name.
  const QString original = s_dir->filePath("original.mp4");
  ASSERT_TRUE(QFile::rename(s_source, original));
  ASSERT_TRUE(testmedia::makeClip(s_source, 65, 320, 240, 29.97, true, {"-c:v", "libx264", "-g", "50", "-c:a", "aac"}));
  const QJsonObject report = runDriver({"resume", program, "yes"});
  QFile::remove(s_source);
  ASSERT_TRUE(QFile::rename(original, s_source));
  EXPECT_EQ(report["boxes"].toArray(), QJsonArray{kQuestion});
  const QJsonArray rows = report["rows"].toArray();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["percent"].toInt(), 100);
  EXPECT_EQ(rows[0]["text"].toString(), "Changed since the last run: converted anew");
  const Readback got = readBack(rows[0]["written"].toString());
  // Half the whole run's pictures.
  EXPECT_NEAR(got.frames, s_whole.frames / 2, 2);
  EXPECT_NEAR(got.seconds, 65, 0.2);
  EXPECT_EQ(got.codec, s_whole.codec);
  EXPECT_EQ(filesIn(program + "/OutputVideo").size(), 1) << filesIn(program + "/OutputVideo").join(' ').toStdString();
}

}  // namespace
