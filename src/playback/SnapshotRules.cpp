/*
 * Works out a snapshot's shape and its file name. For the shape, a title's aspect code becomes a
 * text, the text a ratio, and the ratio a new width for the frame at unchanged height. For the
 * name, a stamped default is built, and filter and extension are mapped to a file type. Both
 * extension functions rely on extensionStart, so they agree on what counts as an extension.
 */
#include "playback/SnapshotRules.h"

#include "common/Rounding.h"
#include "effects/Resample.h"

#include <QFileInfo>

namespace ferrowind {

QString snapshotAspectText(bool dvdTitle, int aspectCode) {
  if (dvdTitle && aspectCode == 0) return QStringLiteral("TV(4:3)");
  if (dvdTitle && aspectCode == 1) return QStringLiteral("HDTV(16:9)");
  return QStringLiteral("Unknown");
}

std::optional<double> aspectRatioOfText(const QString& aspectText) {
  if (aspectText == QLatin1String("Unknown")) return std::nullopt;
  const qsizetype open = aspectText.indexOf(QLatin1Char('('));
  const qsizetype close = aspectText.indexOf(QLatin1Char(')'), open + 1);
  if (open < 0 || close < 0) return std::nullopt;
  const QStringList parts = aspectText.mid(open + 1, close - open - 1).split(QLatin1Char(':'));
  if (parts.size() != 2) return std::nullopt;
  bool okA = false;
  bool okB = false;
  const double a = parts[0].toDouble(&okA);
  const double b = parts[1].toDouble(&okB);
  // Written as !(a > 0) so that NaN is refused too, as a <= 0 would let it through.
  if (!okA || !okB || !(a > 0) || !(b > 0)) return std::nullopt;
  return a / b;
}

int correctedSnapshotWidth(int height, double ratio) {
  const int64_t width = roundToInt64(height * ratio);
  // 0 tells aspectCorrectedSnapshot to keep the frame as it is. Widths above 1,048,576 are refused
  // before the narrowing to int.
  if (width <= 0 || width > 1 << 20) return 0;
  // Clears the lowest bit: height 480 at 16:9 rounds to 853 and becomes 852. A width of 1 becomes
  // 0.
  return int(width) & ~1;
}

Frame24 aspectCorrectedSnapshot(const Frame24& frame, const QString& aspectText) {
  const std::optional<double> ratio = aspectRatioOfText(aspectText);
  if (!ratio || frame.isEmpty()) return frame;
  const int width = correctedSnapshotWidth(frame.height(), *ratio);
  if (width <= 0) return frame;
  return resample(frame, width, frame.height(), ResampleFilter::Hermite);
}

QString snapshotStamp(const QDateTime& localTime) {
  // Dots separate the time because Windows file names can't hold colons.
  return QStringLiteral("(") + localTime.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + QStringLiteral(")");
}

QString defaultSnapshotName(int number, const QString& stamp) {
  return QStringLiteral("Title") + QString::number(number) + stamp;
}

QString snapshotFilterOf(SnapshotType type) {
  return type == SnapshotType::Jpeg ? QStringLiteral("JPEG Image File (*.jpg)") : QStringLiteral("Bitmaps (*.bmp)");
}

QString snapshotFileFilter() {
  return snapshotFilterOf(SnapshotType::Jpeg) + QStringLiteral(";;") + snapshotFilterOf(SnapshotType::Bmp);
}

SnapshotType snapshotTypeOfFilter(const QString& filter) {
  // Text other than the exact JPEG filter, an empty one included, means BMP.
  return filter == snapshotFilterOf(SnapshotType::Jpeg) ? SnapshotType::Jpeg : SnapshotType::Bmp;
}

namespace {
// Where the file name's extension starts: a last dot in the name part
// followed by letters and digits with at least one letter. The default
// name's stamp ("09.05.04)") holds dots but no extension. -1 for none.
qsizetype extensionStart(const QString& fileName) {
  const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // A dot before nameStart belongs to a folder, and a closing dot has nothing after it.
  if (dot < nameStart || dot == fileName.size() - 1) return -1;
  bool letter = false;
  for (qsizetype i = dot + 1; i < fileName.size(); ++i) {
    const QChar c = fileName[i];
    if (!c.isLetterOrNumber()) return -1;
    letter = letter || c.isLetter();
  }
  return letter ? dot : -1;
}
}  // namespace

QString withSnapshotExtension(const QString& fileName, SnapshotType type) {
  const QString extension = type == SnapshotType::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
  const qsizetype dot = extensionStart(fileName);
  // "shot.png" saved as BMP becomes "shot.bmp", while "Title1(2024-01-02 09.05.04)" ends in ")"
  // and so gets the extension appended.
  return dot < 0 ? fileName + extension : fileName.left(dot) + extension;
}

SnapshotType savedTypeOfName(const QString& fileName) {
  const qsizetype dot = extensionStart(fileName);
  // Unlike snapshotTypeOfFilter, the fallback here is JPEG: "shot.png" counts as JPEG.
  if (dot >= 0 && fileName.mid(dot).compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0) return SnapshotType::Bmp;
  return SnapshotType::Jpeg;
}

}  // namespace ferrowind
