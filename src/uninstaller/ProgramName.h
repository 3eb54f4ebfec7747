#pragma once

#include <QString>

namespace ferrowind::uninstall {

// The uninstaller asks before removing only when its own file name is exactly
// "Unin00000" (case and all); under any other name it removes without asking.
bool asksBeforeRemoving(const QString& programFilePath);

}  // namespace ferrowind::uninstall
