#include "tasklist/TaskListLayout.h"

#include "common/Rounding.h"
#include "common/TimeText.h"

#include <algorithm>

namespace ferrowind::tasklist {

ScrollStripState scrollStripFor(int itemCount, int listHeight) {
  const int64_t total = int64_t(std::max(itemCount, 0)) * kRowHeight;
  if (total > listHeight - 2) return {true, int(std::min<int64_t>(total, INT32_MAX))};
  return {false, listHeight};
}

std::vector<VisibleRow> visibleRows(int itemCount, int innerTop, int listHeight) {
  std::vector<VisibleRow> rows;
  if (innerTop > 0) innerTop = 0;
  int row = -innerTop / kRowHeight;
  int top = innerTop % kRowHeight;
  const int rowsPerPaint = std::max(kMaxRowsPerPaint, listHeight / kRowHeight + 2);
  for (int drawn = 0; drawn < rowsPerPaint && row < itemCount; ++drawn, ++row, top += kRowHeight) {
    rows.push_back({row, top});
  }
  return rows;
}

int rowAt(int y, int scrollPosition, int itemCount) {
  const int64_t position = int64_t(y) + scrollPosition;
  if (position < 0) return -1;
  const int64_t row = position / kRowHeight;
  return row < itemCount ? int(row) : -1;
}

bool isOverCheckBox(int x, int y, int scrollPosition, int itemCount) {
  const int row = rowAt(y, scrollPosition, itemCount);
  if (row < 0 || x <= 16 || x >= 52) return false;
  const int64_t inRow = int64_t(y) + scrollPosition - int64_t(row) * kRowHeight;
  return inRow > 36 && inRow < 72;
}

QString destinationFormat(const QString& extension) {
  if (!extension.contains(QLatin1Char('.'))) return QStringLiteral("Unknown");
  return extension.toUpper().mid(1);
}

int progressBarRight(int percent) { return int(roundHalfEven(percent * 5.22)) + 2; }

namespace {

// The progress groove's inner span and the text's usual left edge.
constexpr int kGrooveTextLeft = 6;
constexpr int kGrooveTextRight = 520;
constexpr int kProgressTextX = 220;
constexpr int kPercentX = 278;
constexpr int kColumnGap = 4;
constexpr int kSourceColumnRight = 316;
constexpr int kRowTextRight = 549 - 17;

QString fileNameOf(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

// A picture's size, or what stands for it when there is no picture.
QString resolutionText(bool hasPicture, int width, int height) {
  if (!hasPicture) return QStringLiteral("Sound only");
  return QString::number(width) + QStringLiteral("x") + QString::number(height);
}

QString suffixOf(const QString& fileName) {
  const int dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : fileName.mid(dot);
}

}  // namespace

TextAt progressTextPlace(const QString& text, int width) {
  const int left = std::max(kGrooveTextLeft, std::min(kProgressTextX, kGrooveTextRight - width));
  return {{left, 97}, text, kGrooveTextRight - left};
}

RowModel rowModel(const TDVDItem& item, int row, bool current, bool dvdMode, const QString& outputFile) {
  RowModel m;
  m.current = current;
  m.checked = item.Checked;
  m.sourceTitle = dvdMode || item.SourcePath.isEmpty() ? QStringLiteral("Source") : fileNameOf(item.SourcePath);
  const bool keepSize = item.OutputWidth == -1;
  const int outWidth = keepSize ? item.SourceWidth : item.OutputWidth;
  const int outHeight = keepSize ? item.SourceHeight : item.OutputHeight;
  const QString shownName = outputFile.isEmpty() ? item.OutputBaseName + item.Extension : fileNameOf(outputFile);
  const QString shownSuffix = outputFile.isEmpty() ? item.Extension : suffixOf(shownName);
  // Each text may run up to the next one; the source duration stops short of
  // the percentage beside it.
  const int narrow = 160 - 86 - kColumnGap;
  m.facts = {
      {{86, 58}, QStringLiteral("Size:") + item.FileSizeText, narrow},
      {{160, 58}, QStringLiteral("Duration:") + item.DurationText, kPercentX - 160 - kColumnGap},
      {{86, 75}, QStringLiteral("Format:") + item.SourceExtension, narrow},
      {{160, 75},
       QStringLiteral("Resolution:") + resolutionText(!item.isSoundOnly(), item.TitleInfo.VideoWidth,
                                                      item.TitleInfo.VideoHeight),
       kSourceColumnRight - 160 - kColumnGap},
      {{328, 58}, QStringLiteral("Size:") + item.EstimatedSizeText, 402 - 328 - kColumnGap},
      {{402, 58}, QStringLiteral("Duration:") + formatTimeText(rowLengthMicros(item)), kRowTextRight - 402},
      {{328, 75}, QStringLiteral("Format:") + destinationFormat(shownSuffix), 402 - 328 - kColumnGap},
      {{402, 75},
       QStringLiteral("Resolution:") +
           resolutionText(!item.isSoundOnly() && outWidth + outHeight > 0, outWidth, outHeight),
       kRowTextRight - 402},
  };
  int markX = 461;
  if (item.hasAnyEffect()) {
    m.effectsMarkX = markX;
    markX = 490;
  }
  if (item.CropEnabled) m.cropMarkX = markX;
  const bool anyMark = m.effectsMarkX >= 0 || m.cropMarkX >= 0;
  m.heading = {{15, 19},
               dvdMode ? QStringLiteral("Title ") + QString::number(item.TitleNumber)
                       : QStringLiteral("Item ") + QString::number(row + 1),
               79 - 15 - kColumnGap};
  m.outputNameRect = QRect(QPoint(79, 10), QPoint((anyMark ? 450 : 508) - 1, 30 - 1));
  m.outputName = QStringLiteral("Output File Name:") + shownName;
  m.finishedBar = item.ProgressPercent > 99;
  m.progressRect = QRect(QPoint(2, 98), QPoint(progressBarRight(item.ProgressPercent) - 1, 112 - 1));
  if (item.ProgressPercent > 0) m.percentText = QString::number(item.ProgressPercent) + QStringLiteral("%");
  m.progressText = {{kProgressTextX, 97}, item.ProgressText, kGrooveTextRight - kProgressTextX};
  return m;
}

}  // namespace ferrowind::tasklist
