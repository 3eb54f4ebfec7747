/*
 * Runs the real install script and the built uninstaller as child processes inside a temporary
 * folder, then checks what they leave on disk. The fixture prepares an environment that is handed
 * to each child, so the test process keeps its own HOME. A test builds a small program folder,
 * installs from it or writes a list by hand, and inspects the list, the desktop entry and the
 * remaining files. Where a child keeps running, the test polls the disk for the result and then
 * kills it.
 */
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
#include <utility>

using namespace uninstalltest;

namespace {

// Both paths are joined at compile time from macros that the build must define as string literals.
const QString kBuiltUninstaller = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-uninstall");
const QString kInstallScript = QStringLiteral(FERROWIND_SOURCE_DIR "/scripts/install.sh");

class InstallStep : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QFileInfo(kBuiltUninstaller).isExecutable()) << kBuiltUninstaller.toStdString();
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("HOME", at("home"));
    // Without this variable the desktop entry is expected under the temporary home, where
    // desktopEntry() looks; a value inherited from the developer's session would send it
    // elsewhere.
    m_env.remove("XDG_DATA_HOME");
    m_env.insert("QT_QPA_PLATFORM", "offscreen");
    m_env.insert("XDG_RUNTIME_DIR", at("runtime"));
    QDir().mkpath(at("home"));
    QDir().mkpath(at("runtime"));
    // The XDG rules require the runtime folder to be accessible to its owner alone, hence mode
    // 0700.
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
    // An empty folder holds no file that would reveal it, so it shows whether folders are listed
    // in their own right.
    QDir().mkpath(app + "/OutputVideo");
    putFile(app + "/Se001.ini", "[ProFiles]\n");
    return app;
  }

  // Returns the script's exit code, or -1 if it failed to start, crashed or ran longer than 60
  // seconds. After a failed start or a timeout errorText is left untouched.
  int install(const QStringList& args, QString* errorText = nullptr) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.start("bash", QStringList{kInstallScript} + args);
    if (!process.waitForFinished(60000)) return -1;
    if (errorText) *errorText = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  // Tests the condition before the clock, so one that already holds succeeds at once. The 50 ms
  // sleep means a failure can be reported slightly after timeoutMs.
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

// Hidden and System bring in dot files and broken links, which a plain file filter would skip. The
// paths start with the given folder, so an absolute folder yields absolute paths that compare
// directly with the list.
QStringList filesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

}  // namespace

TEST_F(InstallStep, ListsEveryInstalledFileAndFolderDeepestFirst) {
  const QString app = makeProgramFolder();
  // Moves the desktop entry away from the default place, so the end of the test can check both
  // that it is in the new one and that it is absent from the old.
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
  // Skips the header line. A folder line is the five-character marker followed by the path, so
  // mid(5) leaves the bare path.
  for (const QString& line : lines.mid(1)) {
    if (line.startsWith("<DIR>")) {
      folderLines << line.mid(5);
    } else {
      EXPECT_TRUE(folderLines.isEmpty()) << "file after folders: " << line.toStdString();
      fileLines << line;
    }
  }
  // Uninstall.txt lies in the target too, so the comparison also requires the list to name itself.
  // Both sides are sorted because the order among files does not matter here.
  QStringList installed = filesUnder(target);
  installed.sort();
  fileLines.sort();
  EXPECT_EQ(fileLines, installed);

  // Each folder comes after every folder inside it; the parent the install
  // made is listed, the home folder that was there before is not.
  EXPECT_EQ(folderLines.size(), 5);
  // The five folders are Data/skin, Data, OutputVideo, the target and Apps. The added slash keeps
  // siblings apart: without it, a folder named Data2 listed after Data would be taken for its
  // child.
  for (qsizetype i = 0; i < folderLines.size(); ++i) {
    for (qsizetype j = i + 1; j < folderLines.size(); ++j) {
      EXPECT_FALSE(folderLines[j].startsWith(folderLines[i] + '/'))
          << folderLines[j].toStdString() << " listed after its parent";
    }
  }
  // SetUp created home before the script ran, so Apps is the topmost folder the install had to
  // make and must come last.
  EXPECT_EQ(folderLines.last(), at("home/Apps"));
  EXPECT_FALSE(folderLines.contains(at("home")));

  const QByteArray entry = readAll(at("data/applications/QuillbeckFerrowind.desktop"));
  EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(entry.contains("\nExec=\"" + QFile::encodeName(target) + "/ferrowind\"\n")) << entry.toStdString();
  EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
}

TEST_F(InstallStep, InstalledUninstallerLeavesNothingBehind) {
  const QString app = makeProgramFolder();
  // The space would split an unquoted shell argument, and QString::arg would treat %1 as a
  // placeholder, so this path exercises both kinds of handling.
  const QString target = at("home/Apps/Quill beck%1/Ferrowind");
  QString errorText;
  ASSERT_EQ(install({"--from", app, target}, &errorText), 0) << errorText.toStdString();
  ASSERT_TRUE(QFileInfo::exists(desktopEntry()));
  ASSERT_TRUE(QFileInfo::exists(target + "/Data/skin/back.png"));

  QProcess uninstaller;
  uninstaller.setProcessEnvironment(m_env);
  uninstaller.start(target + "/ferrowind-uninstall", {});
  ASSERT_TRUE(uninstaller.waitForStarted());
  // Waits for the outermost folder the install made and for the desktop entry, which lies outside
  // it. Checking Apps covers the nested target and the uninstaller's own executable as well.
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
  // The folder that was installed from must survive; only the installed copy may go.
  EXPECT_TRUE(QFileInfo(app + "/format.dat").exists());
}

TEST_F(InstallStep, ProgramAsksUnderTheAskingNameOnly) {
  // Two copies of one program, each with a file to remove: under "Unin00000"
  // it waits on its question; under its own name it removes without asking.
  struct Copy {
    // QProcess cannot be copied, so a Copy is built in place from its two paths and the loops
    // below handle it through pointers.
    Copy(const QString& f, const QString& v) : folder(f), victim(v) {}
    QString folder;
    QString victim;
    QProcess process;
  };
  Copy asking(at("asking"), at("asking/format.dat"));
  Copy plain(at("plain"), at("plain/format.dat"));
  for (auto [copy, name] : {std::pair{&asking, "Unin00000"}, std::pair{&plain, "ferrowind-uninstall"}}) {
    QDir().mkpath(copy->folder);
    ASSERT_TRUE(QFile::copy(kBuiltUninstaller, copy->folder + "/" + name));
    putFile(copy->victim);
    // The list names just the victim, so that one file shows whether the removal has run.
    writeList(copy->folder, {copy->victim});
    copy->process.setProcessEnvironment(m_env);
    copy->process.start(copy->folder + "/" + name, {});
    ASSERT_TRUE(copy->process.waitForStarted());
  }
  // The asking copy started first: once the plain one has passed its start
  // timer and removed its file, the asking one would have too.
  const bool plainRemoved = waitUntil([&] { return !QFileInfo::exists(plain.victim); }, 15000);
  const bool stillAsking = asking.process.state() == QProcess::Running;
  // Read before the processes are killed, so it reflects the moment the plain copy's file was seen
  // to be gone.
  const bool askingKept = QFileInfo::exists(asking.victim);
  for (Copy* copy : {&asking, &plain}) {
    copy->process.kill();
    copy->process.waitForFinished();
  }
  EXPECT_TRUE(plainRemoved);
  EXPECT_TRUE(stillAsking);
  EXPECT_TRUE(askingKept);
}

TEST_F(InstallStep, RefusesUnsafeTargets) {
  const QString app = makeProgramFolder();
  putFile(at("busy/mine.txt"), "mine");
  QDir().mkpath(at("noprogram"));
  // This folder has a program file but no ferrowind-uninstall, which is what the fourth case
  // relies on.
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
    // Also catches a script that never started or timed out: install() then returns -1, which
    // passes the check above, but leaves errorText empty.
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
  }
  // The first two cases both aim at this file or its folder, so its content shows that neither
  // refusal touched existing data.
  EXPECT_EQ(readAll(at("busy/mine.txt")), "mine");
  // A refusal must come before the target is created, so neither new folder may exist afterwards.
  EXPECT_FALSE(QFileInfo::exists(at("fresh")));
  EXPECT_FALSE(QFileInfo::exists(app + "/nested"));
}
