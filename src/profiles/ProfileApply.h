#pragma once

#include "profiles/TFormat.h"
#include "sources/TDVDItem.h"

namespace ferrowind {

// Copies the output settings of a profile into a newly added item: its index
// and name, extension, output size, rates, channels and encoders.
void applyProfileToNewItem(TDVDItem& item, const TFormat& profile, int profileIndex);

}  // namespace ferrowind
