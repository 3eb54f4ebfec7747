#pragma once

namespace ferrowind {

// The program's current version, as the about window shows it and the update
// check compares it.
inline constexpr const char* kProgramVersion = "6.1";

}  // namespace ferrowind
