/*
 * Decides whether the program runs from a self-contained folder or a system installation, and
 * finds the session's own folders. layoutAround does the deciding from the executable's folder and
 * the files on disk; the short accessors each run it afresh and pick one field, so no state is
 * kept between calls. The session folders come from environment variables first, then from Qt or
 * the home folder.
 */
#include "common/ProgramLayout.h"

#include "common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace ferrowind {
namespace {

// Relative to the installation prefix; set by the build (GNU install folders).
constexpr const char* kBinFolder = FERROWIND_INSTALL_BINDIR;
constexpr const char* kDataFolder = FERROWIND_INSTALL_DATADIR "/ferrowind";
constexpr const char* kPluginFolder = FERROWIND_INSTALL_PLUGINDIR;

QString absoluteXdgVariable(const char* name) {
  const QString value = qEnvironmentVariable(name);
  // An unset variable gives an empty text, which is not absolute either, so one test covers both
  // cases. cleanPath also drops a trailing "/".
  return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

QString userFolder(const char* variable, QStandardPaths::StandardLocation location, const char* fallback) {
  const QString fromEnvironment = absoluteXdgVariable(variable);
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  const QString fromUserDirs = QStandardPaths::writableLocation(location);
  // Qt returns an empty text when it cannot determine the location; only then does the fixed name
  // under the home folder serve.
  if (!fromUserDirs.isEmpty()) return fromUserDirs;
  return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
}

}  // namespace

ProgramLayout layoutAround(const QString& folder) {
  ProgramLayout layout;
  layout.programFolder = withTrailingSeparator(folder);
  const QString bin = QStringLiteral("/%1/").arg(QLatin1String(kBinFolder));
  // The catalogue is looked for first, so a self-contained folder that happens to carry the bin
  // folder's name is still taken as a program folder.
  if (!QFileInfo::exists(layout.programFolder + QStringLiteral("format.dat")) && layout.programFolder.endsWith(bin)) {
    // Keeps the slash before the bin folder: with "bin", "/usr/bin/" loses its last 4 characters
    // and leaves "/usr/".
    const QString prefix = layout.programFolder.chopped(bin.size() - 1);
    const QString data = prefix + QLatin1String(kDataFolder) + QLatin1Char('/');
    if (QFileInfo(data).isDir()) {
      layout.kind = InstallKind::System;
      layout.dataFolder = data;
      layout.oldFilmClip = data + QStringLiteral("oldfilm.dat");
      layout.pluginFolder = prefix + QLatin1String(kPluginFolder) + QLatin1Char('/');
      return layout;
    }
  }
  layout.dataFolder = layout.programFolder;
  layout.oldFilmClip = layout.programFolder + QStringLiteral("Data/oldfilm.dat");
  layout.pluginFolder = layout.programFolder + QStringLiteral("Data/");
  return layout;
}

ProgramLayout programLayout() { return layoutAround(programFolder()); }
QString dataFolder() { return programLayout().dataFolder; }
QString pluginFolder() { return programLayout().pluginFolder; }
bool isSystemInstall() { return programLayout().kind == InstallKind::System; }

QString desktopEntryId() {
  return isSystemInstall() ? QStringLiteral(FERROWIND_APP_ID) : QStringLiteral("QuillbeckFerrowind");
}

QString userConfigHome() {
  const QString fromEnvironment = absoluteXdgVariable("XDG_CONFIG_HOME");
  return fromEnvironment.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : fromEnvironment;
}

QString userVideosFolder() { return userFolder("XDG_VIDEOS_DIR", QStandardPaths::MoviesLocation, "Videos"); }
QString userPicturesFolder() { return userFolder("XDG_PICTURES_DIR", QStandardPaths::PicturesLocation, "Pictures"); }

bool folderIsWritable(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  // Creating a file in a folder takes both write and search permission on it, hence the two flags
  // together.
  return !path.isEmpty() && ::access(path.constData(), W_OK | X_OK) == 0 && QFileInfo(folder).isDir();
}

}  // namespace ferrowind
