#pragma once

class QWidget;

namespace ferrowind {

// From now on, a settings file that cannot be saved or read is told in a
// message box over `owner` (once per session and kind), naming the file the
// program tried. The box comes up after the change that failed has been
// handled, never in the middle of it.
void installSettingsProblemNotice(QWidget* owner);

}  // namespace ferrowind
