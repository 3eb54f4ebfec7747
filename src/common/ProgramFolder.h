#pragma once

#include <QString>

namespace ferrowind {

// The folder of the running executable, with a trailing "/". Settings, the
// catalogue, Data/ and the default output folders are found there. It is
// computed anew at each call.
QString programFolder();

// Tests point the program at a folder of their own.
void setProgramFolderOverride(const QString& folder);

// "folder/" when `folder` has no trailing separator yet.
QString withTrailingSeparator(const QString& folder);

}  // namespace ferrowind
