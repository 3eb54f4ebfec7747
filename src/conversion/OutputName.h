#pragma once

#include <QString>

namespace ferrowind {

// folder + base + suffix, or the first free "base_(new_k)suffix" when taken.
// Only looks at the folder: nothing is created or reserved, so two calls before
// a file appears give the same name.
QString freeOutputName(const QString& folder, const QString& baseName, const QString& suffix);

}  // namespace ferrowind
