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

// The output's file name, as buildOutputOptions chooses it now: the output
// folder, the item's base name, the suffix its container writes (".ipod"
// becomes "_ipod.mp4"), and "_(new_k)" when the name is taken.
QString plannedOutputFile(const TDVDItem& item, const BuildContext& context);

// What a conversion settles in the item before it is built, for the row to
// show: the output size (-1 replaced by the source's), the encoder names it
// asked for in lower case (empty when unset) and HasEffects.
void normaliseForConversion(TDVDItem& item);

// The output of an item, built from a normalised copy: the item itself is left
// as it is. Reads the output folder but never writes to it: the name avoids
// the files that exist at the time of the call.
TOutputOptions buildOutputOptions(const TDVDItem& item, const BuildContext& context, const EncoderLookup& lookup,
                                  ThreadDemand& demand);

}  // namespace ferrowind
