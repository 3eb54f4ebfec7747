#pragma once

#include "sources/TDVDItem.h"

#include <QString>

namespace ferrowind {

// PQ ("smpte2084") and HLG ("arib-std-b67"), the transfers of HDR pictures.
bool isHdrTransfer(const QString& transfer);

// A picture stored upright, with at most 8 bits and an SDR transfer, may pass
// into an output unchanged; any other is converted.
bool storedAsShown(const StoredPicture& picture);

// Deeper than 8 bits, or HDR: the output is written as an 8-bit picture so
// that the devices the profiles name can play it.
bool needsEightBitOutput(const StoredPicture& picture);

// The filter chain that maps an HDR picture (BT.2020 primaries and matrix)
// to an 8-bit 4:2:0 SDR BT.709 picture; empty for an SDR picture.
QString toneMapChain(const StoredPicture& picture);

}  // namespace ferrowind
