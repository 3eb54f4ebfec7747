#pragma once

#include "conversion/EncoderLookup.h"
#include "conversion/TranscodeOptions.h"
#include "sources/TDVDItem.h"

#include <QString>

namespace ferrowind {

// The main window's state that the builder reads at conversion time.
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

// Threads the built tasks will ask of the machine; the batch runner resets it
// before a batch and weighs it against the processors when choosing how many
// tasks run at once.
struct ThreadDemand {
  int threads = 0;
  void reset() { threads = 0; }
};

// The text the norm combo shows at a position.
QString normTextAt(int norm);

TInputOptions buildInputOptions(const TDVDItem& item);

// Writes back into the item the output size (-1 replaced by the source's), the
// normalised encoder names and HasEffects.
TOutputOptions buildOutputOptions(TDVDItem& item, const BuildContext& context,
                                  const EncoderLookup& lookup, ThreadDemand& demand);

// folder + base + suffix, or the first free "base_(new_k)suffix" when taken.
QString freeOutputName(const QString& folder, const QString& baseName, const QString& suffix);

}  // namespace ferrowind
