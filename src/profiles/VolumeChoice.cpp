/*
 * Converts between the combo's percent texts and the stored volume by scaling with kVolumeUnity
 * and rounding to the nearest whole number.
 */
#include "profiles/VolumeChoice.h"

#include <cmath>

namespace ferrowind {

namespace {

const QString kKeepOriginal = QStringLiteral("Keep original");
constexpr int kPercents[] = {200, 175, 150, 125, 100, 75, 50, 25, 0};

}  // namespace

QStringList volumeChoiceEntries() {
  QStringList entries{kKeepOriginal};
  for (int percent : kPercents) entries << QString::number(percent) + QStringLiteral(" %");
  return entries;
}

QString volumeChoiceText(int volume) {
  if (volume < 0) return kKeepOriginal;
  // Whole percents are coarser than the stored scale: 200 gives 78.125, shown as "78 %", and reads
  // back as 200, but 201 shows as "79 %" and reads back as 202.
  const long percent = std::lround(double(volume) * 100.0 / kVolumeUnity);
  return QString::number(percent) + QStringLiteral(" %");
}

int volumeFromChoiceText(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  if (trimmed.endsWith(QLatin1Char('%'))) {
    const int percent = trimmed.chopped(1).trimmed().toInt(&ok);
    if (!ok || percent < 0) return -1;
    return int(std::lround(double(percent) * kVolumeUnity / 100.0));
  }
  const int value = trimmed.toInt(&ok);
  return ok && value >= 0 ? value : -1;
}

}  // namespace ferrowind
