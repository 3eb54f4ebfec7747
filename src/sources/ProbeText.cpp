/*
 * Picks values out of the prober's text by searching for a marker and reading at a fixed distance
 * behind it, and derives names and aspect text for a new item. The functions share no state and
 * depend on the exact spacing and line ends of that text.
 */
#include "sources/ProbeText.h"

#include "common/NumberText.h"

#include <QFileInfo>

namespace ferrowind {

namespace {

constexpr int kScanLimit = 51;

}  // namespace

QString probeDurationField(const QString& infoText) {
  const int at = infoText.indexOf(QLatin1String("Duration:"));
  if (at < 0) return QString();
  // The marker has 9 characters and one space follows. If the text ends early, mid returns what is
  // left.
  return infoText.mid(at + 10, 12);
}

bool isStillPictureDuration(const QString& durationField) {
  return durationField == QLatin1String("00:00:00.040");
}

QString probeFileSizeField(const QString& infoText) {
  const int at = infoText.indexOf(QLatin1String("File Size:"));
  if (at < 0) return QString();
  const int start = at + 11;
  int end = start;
  // The limit counts from the value here, but from the marker in probeBitrateKbps.
  const int limit = std::min<int>(int(infoText.size()), start + kScanLimit);
  while (end < limit && infoText[end] != QLatin1Char('\r')) ++end;
  return infoText.mid(start, end - start).toUpper();
}

int64_t probeBitrateKbps(const QString& infoText, int64_t videoStreamBitRate) {
  int64_t kbps = 0;
  const QLatin1String marker("bitrate: ");
  const int at = infoText.indexOf(marker);
  if (at >= 0) {
    const int start = at + int(marker.size());
    int end = start;
    const int limit = std::min<int>(int(infoText.size()), at + kScanLimit);
    while (end < limit && infoText[end] != QLatin1Char(',') && infoText[end] != QLatin1Char('\r')) ++end;
    // Dropping 4 characters removes the unit: "1205 kb/s" leaves "1205 ", trimmed to "1205". For
    // "N/A" the length is -1, which mid takes as the whole rest of the text; that does not parse,
    // so the rate stays 0.
    const QString value = infoText.mid(start, end - start - 4).trimmed();
    bool ok = false;
    const qlonglong parsed = value.toLongLong(&ok);
    if (ok) kbps = parsed;
  }
  // A stream rate of 2500000 gives 2500; exactly 1000 or 5000000 leaves the parsed number in
  // place.
  if (videoStreamBitRate > 1000 && videoStreamBitRate < 5000000) kbps = videoStreamBitRate / 1000;
  return kbps;
}

QString sourceAspectText(double displayAspect, int width, int height) {
  QString text = numberToText(displayAspect);
  if (text == QLatin1String("-1")) text = QStringLiteral("0");
  // A 720 x 576 picture without a stated aspect gives the text of 1.25.
  if (text == QLatin1String("0") && height != 0) text = numberToText(double(width) / double(height));
  return text;
}

QString outputBaseNameFor(const QString& path, int itemsBefore) {
  QString name = QFileInfo(path).fileName();
  // Every dot is replaced, so "my.clip.avi" starts the name as "my_clip_avi".
  name.replace(QLatin1Char('.'), QLatin1Char('_'));
  return name + QStringLiteral("_Output_") + QString::number(itemsBefore + 1);
}

QString sourceExtensionOf(const QString& path) { return QFileInfo(path).suffix().toUpper(); }

}  // namespace ferrowind
