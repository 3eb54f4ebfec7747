/*
 * Turns the kernel's CD-ROM information text into device paths, the file reader handing its whole
 * text to the parser, which keeps the names in the order of the line.
 */
#include "media/OpticalDrives.h"

#include <QFile>
#include <QRegularExpression>

namespace ferrowind {

QStringList parseOpticalDrives(const QString& cdromInfoText) {
  static const QRegularExpression kSpace(QStringLiteral("\\s+"));
  static const QRegularExpression kDeviceName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  const QString label = QStringLiteral("drive name:");
  QStringList drives;
  for (const QString& line : cdromInfoText.split(QLatin1Char('\n'))) {
    if (!line.startsWith(label)) continue;
    for (const QString& name : line.mid(label.size()).split(kSpace, Qt::SkipEmptyParts)) {
      // A name must be one plain path component: "sr0" becomes "/dev/sr0", while "a/b" and ".."
      // are dropped.
      if (kDeviceName.match(name).hasMatch() && name != QLatin1String(".") && name != QLatin1String(".."))
        drives.append(QStringLiteral("/dev/") + name);
    }
    break;
  }
  return drives;
}

QStringList opticalDrives(const QString& infoPath) {
  QFile file(infoPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseOpticalDrives(QString::fromLocal8Bit(file.readAll()));
}

}  // namespace ferrowind
