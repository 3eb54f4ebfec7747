#pragma once

#include <QString>

namespace ferrowind {

// The look of the options dialog and the update window: the program's slate
// body with light text and teal accents on standard controls.
QString dialogStyleSheet();

}  // namespace ferrowind
