/*
 * Turns item counts, scroll offsets and mouse positions into row geometry, and one item into the
 * texts and rectangles of its row. The functions keep no state and paint nothing. Finding the row
 * under a point goes through rowAt, which the check box test uses too.
 */
#include "sources/TaskListLayout.h"

#include "common/Rounding.h"
#include "common/TimeText.h"

#include <algorithm>

namespace ferrowind::tasklist {

ScrollStripState scrollStripFor(int itemCount) {
  // Widened to 64 bits before multiplying so that a huge count cannot overflow; the result is then
  // capped at what an int holds.
  const int64_t total = int64_t(std::max(itemCount, 0)) * kRowHeight;
  if (total > 274) return {true, int(std::min<int64_t>(total, INT32_MAX))};
  return {false, kListHeight};
}

std::vector<VisibleRow> visibleRows(int itemCount, int innerTop) {
  std::vector<VisibleRow> rows;
  if (innerTop > 0) innerTop = 0;
  int row = -innerTop / kRowHeight;
  // The remainder takes the sign of innerTop, so a partly hidden first row starts above the view:
  // ten pixels past two full rows gives row 2 at top -10.
  int top = innerTop % kRowHeight;
  for (int drawn = 0; drawn < kMaxRowsPerPaint && row < itemCount; ++drawn, ++row, top += kRowHeight) {
    rows.push_back({row, top});
  }
  return rows;
}

int rowAt(int y, int scrollPosition, int itemCount) {
  const int64_t position = int64_t(y) + scrollPosition;
  // Tested before dividing, because division truncates toward zero and would put position -5 in
  // row 0.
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
  if (!extension.contains(QLatin1Char('.'))) return QStringLiteral("Unknow");
  return extension.toUpper().mid(1);
}

int progressBarRight(int percent) { return int(roundHalfEven(percent * 5.22)) + 2; }

RowModel rowModel(const TDVDItem& item, int row, bool current, bool dvdMode) {
  RowModel m;
  m.current = current;
  m.checked = item.Checked;
  // An output width of -1 alone selects the source size, for the height as well.
  const bool keepSize = item.OutputWidth == -1;
  const int outWidth = keepSize ? item.SourceWidth : item.OutputWidth;
  const int outHeight = keepSize ? item.SourceHeight : item.OutputHeight;
  m.facts = {
      {{86, 58}, QStringLiteral("Size:") + item.FileSizeText},
      {{160, 58}, QStringLiteral("Duration:") + item.DurationText},
      {{86, 75}, QStringLiteral("Format:") + item.SourceExtension},
      {{160, 75}, QStringLiteral("Resolution:") + QString::number(item.TitleInfo.VideoWidth) +
                      QStringLiteral("x") + QString::number(item.TitleInfo.VideoHeight)},
      {{328, 58}, QStringLiteral("Size:") + item.EstimatedSizeText},
      {{402, 58}, QStringLiteral("Duration:") + formatTimeText(item.TrimEnd - item.TrimStart)},
      {{328, 75}, QStringLiteral("Format:") + destinationFormat(item.Extension)},
      {{402, 75}, QStringLiteral("Resolution:") + QString::number(outWidth) + QStringLiteral("x") +
                      QString::number(outHeight)},
  };
  // Effects take 461 and push crop to 490; crop alone sits at 461.
  int markX = 461;
  if (item.hasAnyEffect()) {
    m.effectsMarkX = markX;
    markX = 490;
  }
  if (item.CropEnabled) m.cropMarkX = markX;
  const bool anyMark = m.effectsMarkX >= 0 || m.cropMarkX >= 0;
  m.heading = {{15, 19},
               dvdMode ? QStringLiteral("Title ") + QString::number(item.TitleNumber)
                       : QStringLiteral("Item ") + QString::number(row + 1)};
  m.outputNameRect = QRect(QPoint(79, 10), QPoint((anyMark ? 450 : 508) - 1, 30 - 1));
  m.outputName = QStringLiteral("Output File Name:") + item.OutputBaseName + item.Extension;
  m.finishedBar = item.ProgressPercent > 99;
  // QRect includes its second corner, hence the - 1. At 0 percent the right edge is 2 and the
  // width 0; at 100 percent the edge is 524.
  m.progressRect = QRect(QPoint(2, 98), QPoint(progressBarRight(item.ProgressPercent) - 1, 112 - 1));
  if (item.ProgressPercent > 0) m.percentText = QString::number(item.ProgressPercent) + QStringLiteral("%");
  m.progressText = {{220, 97}, item.ProgressText};
  return m;
}

}  // namespace ferrowind::tasklist
