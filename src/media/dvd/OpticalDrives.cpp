#include "media/dvd/OpticalDrives.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace ferrowind {

namespace {

// "sr2" before "sr10": names compare by their text, then by their trailing number.
bool driveNameLess(const QString& a, const QString& b) {
  auto split = [](const QString& name) {
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit()) --digits;
    return std::pair<QString, qlonglong>(name.left(digits), name.mid(digits).toLongLong());
  };
  return split(a) < split(b);
}

}  // namespace

QStringList parseOpticalDrives(const QString& cdromInfoText) {
  static const QRegularExpression kSpace(QStringLiteral("\\s+"));
  static const QRegularExpression kDeviceName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  const QString label = QStringLiteral("drive name:");
  QStringList drives;
  for (const QString& line : cdromInfoText.split(QLatin1Char('\n'))) {
    if (!line.startsWith(label)) continue;
    for (const QString& name : line.mid(label.size()).split(kSpace, Qt::SkipEmptyParts)) {
      if (kDeviceName.match(name).hasMatch() && name != QLatin1String(".") && name != QLatin1String(".."))
        drives.append(QStringLiteral("/dev/") + name);
    }
    break;
  }
  // The kernel lists the newest drive first; the drives are offered in name order.
  std::sort(drives.begin(), drives.end(), driveNameLess);
  return drives;
}

QStringList opticalDrives(const QString& infoPath) {
  QFile file(infoPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseOpticalDrives(QString::fromLocal8Bit(file.readAll()));
}

}  // namespace ferrowind
