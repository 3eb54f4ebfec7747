#pragma once

class QWidget;

// One global reference per window, each created once at start and living
// until the program ends.
namespace ferrowind {
class TForm1;
class TLOGO_FLASH;
class TForm_about;
class TForm_wait;

namespace windows {
inline TForm1* Form1 = nullptr;
inline TLOGO_FLASH* LOGO_FLASH = nullptr;
inline TForm_about* Form_about = nullptr;
inline TForm_wait* Form_wait = nullptr;
}  // namespace windows
}  // namespace ferrowind
