#pragma once

#include <QPixmap>

// The task list's pictures from the skin, drawn once: row backgrounds, check
// boxes, editing marks and the progress bar fills.
namespace ferrowind::tasklist {

enum class EditMark { Effects, Crop };

struct TaskListArt {
  QPixmap rowNormal;           // 549 x 118
  QPixmap rowCurrent;
  QPixmap checkBox[2][2];      // [checked][current], 36 x 36
  QPixmap marks[2][2];         // [EditMark][current], 24 x 29
  QPixmap progress[2];         // [ProgressLook], stretched to the bar

  const QPixmap& row(bool current) const { return current ? rowCurrent : rowNormal; }
  const QPixmap& check(bool checked, bool current) const { return checkBox[checked][current]; }
  const QPixmap& mark(EditMark mark, bool current) const { return marks[int(mark)][current]; }
  const QPixmap& bar(bool finished) const { return progress[finished ? 1 : 0]; }
};

// Drawn once on first use.
const TaskListArt& taskListArt();

}  // namespace ferrowind::tasklist
