/*
 * Probes the disk with k = 1, 2 and so on, keeping the suffix last so the extension survives.
 */
#include "conversion/OutputName.h"

#include <QFileInfo>

namespace ferrowind {

QString freeOutputName(const QString& folder, const QString& baseName, const QString& suffix) {
  QString name = folder + baseName + suffix;
  for (int k = 1; QFileInfo::exists(name); ++k) {
    name = folder + baseName + QStringLiteral("_(new_%1)").arg(k) + suffix;
  }
  return name;
}

}  // namespace ferrowind
