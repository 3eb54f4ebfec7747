#pragma once

class QApplication;
class QString;

namespace ferrowind::skin {

// The program's one look: the dark palette and the style sheet for menus,
// message boxes, tooltips, check boxes, combo boxes, the output folder box and
// the focus marks of every focusable control. Set once on the application, so
// that every window, dialog and popup follows it.
void applyApplicationLook(QApplication& app);
QString applicationStyleSheet();

}  // namespace ferrowind::skin
