#include "UninstallTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace uninstalltest;

namespace {

const QString kBuiltUninstaller = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-uninstall");
const QString kInstallScript = QStringLiteral(FERROWIND_SOURCE_DIR "/scripts/install.sh");

class InstallStep : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QFileInfo(kBuiltUninstaller).isExecutable()) << kBuiltUninstaller.toStdString();
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("HOME", at("home"));
    m_env.remove("XDG_DATA_HOME");
    m_env.insert("QT_QPA_PLATFORM", "offscreen");
    m_env.insert("XDG_RUNTIME_DIR", at("runtime"));
    QDir().mkpath(at("home"));
    QDir().mkpath(at("runtime"));
    QFile::setPermissions(at("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString at(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

  // A small program folder holding the real uninstaller.
  QString makeProgramFolder() {
    const QString app = at("app");
    QDir().mkpath(app);
    EXPECT_TRUE(QFile::copy(kBuiltUninstaller, app + "/ferrowind-uninstall"));
    putFile(app + "/format.dat", "catalogue");
    putFile(app + "/Help page.html", "help");
    putFile(app + "/Data/oldfilm.dat", "film");
    putFile(app + "/Data/skin/back.png", "png");
    QDir().mkpath(app + "/OutputVideo");
    putFile(app + "/Se001.ini", "[ProFiles]\n");
    return app;
  }

  int install(const QStringList& args, QString* errorText = nullptr) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.start("bash", QStringList{kInstallScript} + args);
    if (!process.waitForFinished(60000)) return -1;
    if (errorText) *errorText = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  static bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > timeoutMs) return false;
      QThread::msleep(50);
    }
    return true;
  }

  QString desktopEntry() const { return at("home/.local/share/applications/QuillbeckFerrowind.desktop"); }

  QTemporaryDir m_dir;
  QProcessEnvironment m_env;
};

QStringList filesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

}  // namespace

TEST_F(InstallStep, ListsEveryInstalledFileAndFolderDeepestFirst) {
  const QString app = makeProgramFolder();
  m_env.insert("XDG_DATA_HOME", at("data"));
  const QString target = at("home/Apps/Ferrowind");
  QString errorText;
  ASSERT_EQ(install({"--from", app, target}, &errorText), 0) << errorText.toStdString();

  const QStringList lines = QString::fromUtf8(readAll(target + "/Uninstall.txt")).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(), "Quillbeck Ferrowind Uninstall");
  EXPECT_FALSE(QFileInfo::exists(target + "/Se001.ini"));

  // Every file installed is listed as a file line before any folder line.
  QStringList fileLines;
  QStringList folderLines;
  for (const QString& line : lines.mid(1)) {
    if (line.startsWith("<DIR>")) {
      folderLines << line.mid(5);
    } else {
      EXPECT_TRUE(folderLines.isEmpty()) << "file after folders: " << line.toStdString();
      fileLines << line;
    }
  }
  QStringList installed = filesUnder(target);
  installed.sort();
  fileLines.sort();
  EXPECT_EQ(fileLines, installed);

  // Each folder comes after every folder inside it; the parent the install
  // made is listed, the home folder that was there before is not.
  EXPECT_EQ(folderLines.size(), 5);
  for (qsizetype i = 0; i < folderLines.size(); ++i) {
    for (qsizetype j = i + 1; j < folderLines.size(); ++j) {
      EXPECT_FALSE(folderLines[j].startsWith(folderLines[i] + '/'))
          << folderLines[j].toStdString() << " listed after its parent";
    }
  }
  EXPECT_EQ(folderLines.last(), at("home/Apps"));
  EXPECT_FALSE(folderLines.contains(at("home")));

  const QByteArray entry = readAll(at("data/applications/QuillbeckFerrowind.desktop"));
  EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(entry.contains("\nExec=\"" + QFile::encodeName(target) + "/ferrowind\"\n")) << entry.toStdString();
  EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
}

TEST_F(InstallStep, InstalledUninstallerLeavesNothingBehind) {
  const QString app = makeProgramFolder();
  const QString target = at("home/Apps/Quill beck%1/Ferrowind");
  QString errorText;
  ASSERT_EQ(install({"--from", app, target}, &errorText), 0) << errorText.toStdString();
  ASSERT_TRUE(QFileInfo::exists(desktopEntry()));
  ASSERT_TRUE(QFileInfo::exists(target + "/Data/skin/back.png"));

  QProcess uninstaller;
  uninstaller.setProcessEnvironment(m_env);
  uninstaller.start(target + "/ferrowind-uninstall", {});
  ASSERT_TRUE(uninstaller.waitForStarted());
  const bool gone = waitUntil([&] { return !existsNoFollow(at("home/Apps")) && !existsNoFollow(desktopEntry()); },
                              20000);
  // With the work done the program waits on its final message; no one is
  // there to answer it.
  const bool stillWaiting = uninstaller.state() == QProcess::Running;
  uninstaller.kill();
  uninstaller.waitForFinished();
  EXPECT_TRUE(gone) << QString::fromUtf8(uninstaller.readAllStandardError()).toStdString();
  EXPECT_TRUE(stillWaiting);
  EXPECT_TRUE(QFileInfo(at("home")).isDir());
  EXPECT_TRUE(QFileInfo(app + "/format.dat").exists());
}

TEST_F(InstallStep, ProgramAsksUnderTheAskingNameOnly) {
  // Under "Unin00000" the program waits on its question and removes nothing.
  const QString folder = at("asking");
  QDir().mkpath(folder);
  ASSERT_TRUE(QFile::copy(kBuiltUninstaller, folder + "/Unin00000"));
  const QString victim = folder + "/format.dat";
  putFile(victim);
  writeList(folder, {victim});

  QProcess asking;
  asking.setProcessEnvironment(m_env);
  asking.start(folder + "/Unin00000", {});
  ASSERT_TRUE(asking.waitForStarted());
  // Longer than the start timer, the first pause and one file together.
  QThread::msleep(2500);
  const bool stillAsking = asking.state() == QProcess::Running;
  asking.kill();
  asking.waitForFinished();
  EXPECT_TRUE(stillAsking);
  EXPECT_TRUE(QFileInfo::exists(victim));

  // The same program under its own name removes without asking.
  const QString plain = at("plain");
  QDir().mkpath(plain);
  ASSERT_TRUE(QFile::copy(kBuiltUninstaller, plain + "/ferrowind-uninstall"));
  const QString plainVictim = plain + "/format.dat";
  putFile(plainVictim);
  writeList(plain, {plainVictim});
  QProcess removing;
  removing.setProcessEnvironment(m_env);
  removing.start(plain + "/ferrowind-uninstall", {});
  ASSERT_TRUE(removing.waitForStarted());
  EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(plainVictim); }, 15000));
  removing.kill();
  removing.waitForFinished();
}

TEST_F(InstallStep, RefusesUnsafeTargets) {
  const QString app = makeProgramFolder();
  putFile(at("busy/mine.txt"), "mine");
  QDir().mkpath(at("noprogram"));
  putFile(at("noprogram/format.dat"));
  struct Case {
    const char* name;
    QStringList args;
  };
  const Case cases[] = {
      {"folder not empty", {"--from", app, at("busy")}},
      {"target is a file", {"--from", app, at("busy/mine.txt")}},
      {"inside the program folder", {"--from", app, app + "/nested"}},
      {"no uninstaller to install", {"--from", at("noprogram"), at("fresh")}},
      {"list cannot hold the path", {"--from", app, at("bad<DIR>name")}},
      {"no target", {"--from", app}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString errorText;
    EXPECT_NE(install(c.args, &errorText), 0);
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
  }
  EXPECT_EQ(readAll(at("busy/mine.txt")), "mine");
  EXPECT_FALSE(QFileInfo::exists(at("fresh")));
  EXPECT_FALSE(QFileInfo::exists(app + "/nested"));
}
