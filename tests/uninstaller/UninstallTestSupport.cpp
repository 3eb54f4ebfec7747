/*
 * Gives the uninstaller tests one shared QApplication, a redirected home, a folder that refuses
 * deletions, and small file helpers. ScopedHome and UndeletableFolder make their change in the
 * constructor and undo it in the destructor, so scope decides how long it lasts. The environment
 * belongs to the whole process, so nested ScopedHome objects must end in reverse order.
 */
#include "UninstallTestSupport.h"

#include "support/TestMedia.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace uninstalltest {

namespace {

QApplication* gApplication = nullptr;

// The application goes before the process's static objects do; a static
// QApplication outlives parts of Qt it needs when it is destroyed.
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    delete gApplication;
    gApplication = nullptr;
  }
};

// GoogleTest takes ownership of the environment; registering it during static initialisation puts
// it in place before the tests run.
[[maybe_unused]] ::testing::Environment* const kApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

void ensureApplication() {
  if (QApplication::instance()) return;
  // QApplication keeps references to argc and argv, so they are static and outlive this call.
  static int argc = 1;
  static char name[] = "test_uninstaller";
  static char* argv[] = {name, nullptr};
  gApplication = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
}

// The old values are saved before the body overwrites them. The flag is needed because qgetenv
// returns an empty array for both an unset and an empty variable.
ScopedHome::ScopedHome(const QString& home, const std::optional<QString>& xdgDataHome)
    : m_oldHome(qgetenv("HOME")),
      m_oldDataHome(qgetenv("XDG_DATA_HOME")),
      m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
  qputenv("HOME", QFile::encodeName(home));
  if (xdgDataHome) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(*xdgDataHome));
  } else {
    qunsetenv("XDG_DATA_HOME");
  }
}

ScopedHome::~ScopedHome() {
  qputenv("HOME", m_oldHome);
  if (m_hadDataHome) {
    qputenv("XDG_DATA_HOME", m_oldDataHome);
  } else {
    qunsetenv("XDG_DATA_HOME");
  }
}

// Root ignores permission bits, so it needs the immutable flag; for other users, removing write
// permission from the folder blocks deleting its entries.
UndeletableFolder::UndeletableFolder(const QString& folder) : m_folder(folder), m_asRoot(::geteuid() == 0) {
  if (m_asRoot) {
    m_ok = testmedia::runProgram(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
  } else {
    m_ok = ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
  }
  // Prove the trick: a scratch name must not be removable either.
  QFile probe(folder + QStringLiteral("/.probe"));
  if (m_ok && probe.open(QIODevice::WriteOnly)) {
    probe.close();
    probe.remove();
    m_ok = false;
  }
}

UndeletableFolder::~UndeletableFolder() {
  if (m_asRoot) {
    testmedia::runProgram(QStringLiteral("chattr"), {QStringLiteral("-i"), m_folder});
  } else {
    ::chmod(QFile::encodeName(m_folder).constData(), 0755);
  }
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void putFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  testmedia::writeFile(path, bytes);
}

void writeList(const QString& folder, const QStringList& entries, const QString& header) {
  QByteArray text = header.toUtf8() + '\n';
  for (const QString& entry : entries) text += entry.toUtf8() + '\n';
  putFile(folder + QStringLiteral("/Uninstall.txt"), text);
}

// Uses lstat, so a dangling symbolic link still counts as existing.
bool existsNoFollow(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace uninstalltest
