#pragma once

#include "conversion/BuildContext.h"
#include "conversion/EncoderLookup.h"
#include "conversion/TranscodeOptions.h"
#include "sources/TDVDItem.h"

namespace ferrowind {

// Threads the built tasks will ask of the machine. A batch starts from zero and
// weighs the sum against the processors when choosing how many tasks run at once.
struct ThreadDemand {
  int threads = 0;
};

TInputOptions buildInputOptions(const TDVDItem& item);

// Writes back into the item the output size (-1 replaced by the source's), the
// normalised encoder names and HasEffects. Reads the output folder but never
// writes to it: the name avoids the files that exist at the time of the call.
TOutputOptions buildOutputOptions(TDVDItem& item, const BuildContext& context,
                                  const EncoderLookup& lookup, ThreadDemand& demand);

}  // namespace ferrowind
