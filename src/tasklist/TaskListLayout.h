#pragma once

#include "sources/TDVDItem.h"

#include <QRect>
#include <QString>
#include <vector>

namespace ferrowind::tasklist {

inline constexpr int kRowHeight = 118;
inline constexpr int kMaxRowsPerPaint = 7;
inline constexpr int kListWidth = 549;
inline constexpr int kListHeight = 276;
inline constexpr int kPictureWidth = 555;  // the off-screen picture
inline constexpr int kStripWidth = 17;
inline constexpr int kStripHeight = 275;
inline constexpr int kWheelStep = 30;

// The scroll strip shows when the rows are taller than the list; its inner
// panel then stands for all rows, otherwise for the list's own height.
struct ScrollStripState {
  bool visible = false;
  int innerHeight = kListHeight;
};
// `listHeight` is the list's height in a grown window.
ScrollStripState scrollStripFor(int itemCount, int listHeight = kListHeight);

struct VisibleRow {
  int row = 0;
  int top = 0;  // in list coordinates, 0 or negative for the first
};
// The rows one paint draws for the inner panel's top (0 or negative): seven,
// or as many as a taller list shows.
std::vector<VisibleRow> visibleRows(int itemCount, int innerTop, int listHeight = kListHeight);

// The row under a point of the list, -1 below the last row.
int rowAt(int y, int scrollPosition, int itemCount);
// True over a row's check box, where the pointer becomes a hand.
bool isOverCheckBox(int x, int y, int scrollPosition, int itemCount);

// ".mp4" gives "MP4"; an extension without a dot gives "Unknown".
QString destinationFormat(const QString& extension);
// The right edge of the progress bar: round(percent x 5.22) + 2.
int progressBarRight(int percent);

// Everything one row shows, at list coordinates for a row whose top is 0.
struct TextAt {
  QPoint at;  // top-left of the text
  QString text;
  int room = 0;  // the width it may take before the next text; 0 = no limit
};
struct RowModel {
  bool current = false;
  bool checked = false;
  QPoint checkBoxAt{16, 38};
  QRect sourceTitleRect{86, 36, 172, 16};
  QRect destinationTitleRect{328, 36, 172, 16};
  QString sourceTitle;         // the source file's name; "Source" for a DVD title
  QString destinationTitle = QStringLiteral("Destination");
  std::vector<TextAt> facts;   // the eight "Size:", "Duration:", "Format:", "Resolution:" texts
  int effectsMarkX = -1;       // -1 when not drawn
  int cropMarkX = -1;
  int marksY = 2;
  TextAt heading;              // "Item n" or "Title n"
  QRect outputNameRect;        // (79, 10) - (R, 30)
  QString outputName;
  bool finishedBar = false;
  QRect progressRect;          // (2, 98) - (right, 112)
  QString percentText;         // empty when the progress is 0
  QPoint percentAt{278, 55};
  TextAt progressText;
};
// `outputFile` is the file the row converts to (its name and format show);
// empty for the item's base name with its extension.
RowModel rowModel(const TDVDItem& item, int row, bool current, bool dvdMode,
                  const QString& outputFile = QString());

// Where a progress text of `width` pixels goes in the progress groove: at its
// usual place when it fits, else moved left as far as needed; the room is the
// groove's whole inner width.
TextAt progressTextPlace(const QString& text, int width);

}  // namespace ferrowind::tasklist
