/*
 * Finds the program's folder through the Linux link to the running executable, unless an override
 * is set.
 */
#include "common/ProgramFolder.h"

#include <QFileInfo>

namespace ferrowind {
namespace {
QString& overrideFolder() {
  static QString folder;
  return folder;
}
}  // namespace

QString withTrailingSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

QString programFolder() {
  // An empty override counts as none, so setting an empty folder brings the executable's own back.
  if (!overrideFolder().isEmpty()) return overrideFolder();
  const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
  return withTrailingSeparator(exe.absolutePath());
}

void setProgramFolderOverride(const QString& folder) {
  overrideFolder() = withTrailingSeparator(folder);
}

}  // namespace ferrowind
