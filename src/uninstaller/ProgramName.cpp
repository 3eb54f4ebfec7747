/*
 * Compares the last part of the program's path with a fixed name, ignoring the folder.
 */
#include "uninstaller/ProgramName.h"

#include "uninstaller/UninstallTexts.h"

#include <QFileInfo>

namespace ferrowind::uninstall {

bool asksBeforeRemoving(const QString& programFilePath) {
  return QFileInfo(programFilePath).fileName() == QLatin1String(kAskingProgramName);
}

}  // namespace ferrowind::uninstall
