/*
 * Draws the list's pictures once and hands out the same set on each later call. drawArt fills the
 * arrays in the index order that TaskListArt's accessors read. The first call needs a running GUI
 * application, because it creates pixmaps.
 */
#include "tasklist/TaskListArt.h"

#include "skin/SkinArt.h"

namespace ferrowind::tasklist {

namespace {

TaskListArt drawArt() {
  using skin::RowLook;
  TaskListArt art;
  art.rowNormal = skin::rowBackground(RowLook::Normal);
  art.rowCurrent = skin::rowBackground(RowLook::Current);
  for (int checked = 0; checked < 2; ++checked) {
    art.checkBox[checked][0] = skin::checkBoxPicture(checked, RowLook::Normal);
    art.checkBox[checked][1] = skin::checkBoxPicture(checked, RowLook::Current);
  }
  for (int current = 0; current < 2; ++current) {
    const RowLook look = current ? RowLook::Current : RowLook::Normal;
    // The index is this namespace's EditMark, while the picture is asked for with skin's own enum;
    // the two are matched by name here, not by value.
    art.marks[int(EditMark::Effects)][current] = skin::editMarkPicture(skin::EditMark::Effects, look);
    art.marks[int(EditMark::Crop)][current] = skin::editMarkPicture(skin::EditMark::Crop, look);
  }
  art.progress[0] = skin::progressPicture(skin::ProgressLook::Running);
  art.progress[1] = skin::progressPicture(skin::ProgressLook::Finished);
  return art;
}

}  // namespace

const TaskListArt& taskListArt() {
  static const TaskListArt art = drawArt();
  return art;
}

}  // namespace ferrowind::tasklist
