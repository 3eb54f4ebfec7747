#pragma once

class QApplication;

namespace ferrowind {

// The program entry after the application object exists: single instance,
// window creation, splash and the message loop. Returns the exit status.
int runProgram(QApplication& app);

}  // namespace ferrowind
