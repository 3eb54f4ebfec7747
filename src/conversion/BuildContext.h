#pragma once

#include "conversion/FrameSize.h"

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
  // A merged output is shaped by its first input: the frame when the last row
  // keeps the source's size (the first input's display size), and the norm of
  // a -target preset at "Auto" (its frame rate). Set by the batch runner.
  FrameSize MergeFirstFrame{};
  double MergeFirstFrameRate = 0;
  // Some merged input is deep or HDR: the joined output is written with 8
  // bits whichever row names it. Set by the batch runner.
  bool MergeEightBit = false;
};

// The text the norm combo shows at a position.
QString normTextAt(int norm);

}  // namespace ferrowind
