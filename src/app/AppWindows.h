#pragma once

// One global reference per window, each created once at start and living
// until the program ends.
namespace ferrowind {
class TForm1;
class TLOGO_FLASH;

namespace windows {
inline TForm1* Form1 = nullptr;
inline TLOGO_FLASH* LOGO_FLASH = nullptr;
}  // namespace windows
}  // namespace ferrowind
