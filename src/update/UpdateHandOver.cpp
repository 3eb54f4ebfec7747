/*
 * Leaves the file list for the outside updater on disk and starts that program. The text is built
 * in memory and written through QSaveFile, so a reader of Update.dat finds the old list or the
 * whole new one. File names are appended to programFolder as it stands, so it must end with "/".
 */
#include "update/UpdateHandOver.h"

#include "settings/AppSettings.h"

#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace ferrowind {

QByteArray updateListText(const QString& executableName, const QStringList& paths) {
  QByteArray text = executableName.toUtf8() + '\n';
  for (const QString& path : paths) text += path.toUtf8() + '\n';
  return text;
}

bool writeUpdateList(const QString& programFolder, const QString& executableName, const QStringList& paths) {
  QSaveFile file(programFolder + QStringLiteral("Update.dat"));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray text = updateListText(executableName, paths);
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void recordUpdateDay(const QDate& today) {
  settings::setStartDayCount(0);
  settings::setLastStartDate(today.toString(QStringLiteral("yyyy-MM-dd")));
}

QString updaterPath(const QString& programFolder) { return programFolder + QStringLiteral("Upgrade"); }

bool startUpdater(const QString& programFolder) {
  const QString path = updaterPath(programFolder);
  const QFileInfo info(path);
  // A folder named "Upgrade" can carry the execute permission as well, so the test for a regular
  // file is needed beside it.
  if (!info.isFile() || !info.isExecutable()) return false;
  return QProcess::startDetached(path, {}, programFolder);
}

}  // namespace ferrowind
