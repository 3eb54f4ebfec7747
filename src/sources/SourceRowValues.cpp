/*
 * Turns the prober's numbers and a file's path into the values a row holds; each function works
 * from its arguments alone.
 */
#include "sources/SourceRowValues.h"

#include "common/NumberText.h"
#include "common/TimeText.h"

#include <QFileInfo>

namespace ferrowind {

// Rounded to the millisecond, 39,500 to 40,499 microseconds count as one picture.
bool isStillPictureLength(int64_t durationMicros) { return (durationMicros + 500) / 1000 == 40; }

QString fileDurationText(int64_t durationMicros) {
  if (durationMicros <= 0) return QStringLiteral("N/A");
  // Rounding comes first so that 4,999,600 microseconds reads as 5 seconds, not 4.
  return formatTimeText((durationMicros + 500) / 1000 * 1000);
}

int64_t sourceBitrateKbps(int64_t bitRate, int64_t videoStreamBitRate) {
  // Both bounds are exclusive: 2,500,000 gives 2500, while exactly 5,000,000 falls through to the
  // whole input's rate.
  if (videoStreamBitRate > 1000 && videoStreamBitRate < 5000000) return videoStreamBitRate / 1000;
  return bitRate > 0 ? bitRate / 1000 : 0;
}

QString sourceAspectText(double displayAspect, int width, int height) {
  QString text = numberToText(displayAspect);
  // This must precede the test for "0", so that an aspect of -1 also gets the width / height
  // fallback.
  if (text == QLatin1String("-1")) text = QStringLiteral("0");
  if (text == QLatin1String("0") && height != 0) text = numberToText(double(width) / double(height));
  return text;
}

QString outputBaseNameFor(const QString& path, int itemsBefore) {
  QString name = QFileInfo(path).fileName();
  name.replace(QLatin1Char('.'), QLatin1Char('_'));
  return name + QStringLiteral("_Output_") + QString::number(itemsBefore + 1);
}

QString sourceExtensionOf(const QString& path) { return QFileInfo(path).suffix().toUpper(); }

}  // namespace ferrowind
