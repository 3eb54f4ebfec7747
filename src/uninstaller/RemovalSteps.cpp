/*
 * Deletes files, empty folders and the desktop entry with system calls that do not follow a
 * symbolic link in the last part of the path. Each failure comes back as a result and throws
 * nothing, so the caller can go on with the next entry. No state is kept between calls.
 */
#include "uninstaller/RemovalSteps.h"

#include "uninstaller/UninstallTexts.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrowind::uninstall {

namespace {

bool unlinkPath(const QByteArray& nativePath) { return ::unlink(nativePath.constData()) == 0; }

// O_NOFOLLOW keeps a link swapped in after the lstat from being followed;
// O_NONBLOCK keeps a FIFO swapped in from hanging the window.
bool truncateRegularFile(const QByteArray& nativePath) {
  // O_TRUNC empties the file as it opens; without O_CREAT a missing file stays missing.
  const int fd = ::open(nativePath.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

FileOutcome removeListedFile(const QString& path) {
  if (path.isEmpty()) return FileOutcome::LeftAsIs;
  const QByteArray nativePath = QFile::encodeName(path);
  struct stat info {};
  if (::lstat(nativePath.constData(), &info) != 0) return FileOutcome::LeftAsIs;
  if (S_ISDIR(info.st_mode)) return FileOutcome::LeftAsIs;

  // A link count of 2 means another name shares the data, so such a file is not emptied.
  const bool soleName = S_ISREG(info.st_mode) && info.st_nlink == 1;
  // Emptying has to come first, since after the unlink the path no longer leads to the file.
  const bool emptied = soleName && truncateRegularFile(nativePath);
  if (unlinkPath(nativePath)) return FileOutcome::Deleted;
  return emptied ? FileOutcome::LeftEmpty : FileOutcome::LeftAsIs;
}

bool removeListedFolder(const QString& path) {
  if (path.isEmpty()) return false;
  // rmdir refuses a symbolic link (ENOTDIR), so a linked folder is never entered.
  return ::rmdir(QFile::encodeName(path).constData()) == 0;
}

QStringList folderChain(const QString& path) {
  QStringList chain;
  QString folder = path;
  while (true) {
    chain.append(folder);
    // "/opt/a/b" gives "/opt/a/b", "/opt/a", "/opt"; the next cut would be at 0, so the root is
    // never added.
    const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0) break;
    folder.truncate(cut);
  }
  return chain;
}

int removeFolderChain(const QString& path) {
  int removed = 0;
  for (const QString& folder : folderChain(path)) {
    // A parent that still holds anything makes rmdir fail and stays, so shared folders survive.
    if (removeListedFolder(folder)) ++removed;
  }
  return removed;
}

QString desktopEntryPath(const QString& xdgDataHome, const QString& home) {
  QString dataHome;
  if (xdgDataHome.startsWith(QLatin1Char('/'))) {
    dataHome = xdgDataHome;
  } else if (home.startsWith(QLatin1Char('/'))) {
    dataHome = home + QStringLiteral("/.local/share");
  } else {
    // removeDesktopEntry takes this empty path as nothing to delete.
    return {};
  }
  while (dataHome.size() > 1 && dataHome.endsWith(QLatin1Char('/'))) dataHome.chop(1);
  return dataHome + QStringLiteral("/applications/") + QLatin1String(kDesktopEntryName);
}

QString desktopEntryPathFromEnvironment() {
  return desktopEntryPath(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"));
}

bool removeDesktopEntry(const QString& entryPath) {
  if (entryPath.isEmpty()) return false;
  return unlinkPath(QFile::encodeName(entryPath));
}

}  // namespace ferrowind::uninstall
