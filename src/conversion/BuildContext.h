#pragma once

#include <QString>

namespace ferrowind {

// The main window's state that the option builder reads at conversion time.
struct BuildContext {
  bool VbrChecked = false;
  int VbrValue = 0;                  // 0 "Highest", 1 "Medium", 2 "Lowest"
  int Norm = 0;                      // 0 "Auto", 1 "PAL", 2 "NTSC"
  QString NormText = QStringLiteral("Auto");
  int AudioEncoderPosition = 0;
  QString OutputFolder;
  bool DvdMode = false;
  bool Merge = false;
  int Processors = 1;
};

// The text the norm combo shows at a position.
QString normTextAt(int norm);

}  // namespace ferrowind
