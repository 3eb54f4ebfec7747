#pragma once

#include "effects/Frame24.h"

#include <QString>

namespace ferrowind {

// A DVD title's 64 x 49 picture: black, a dark green card with a black edge
// from (5, 5) to (59, 44), "Title N" and the length in white, and a light grey
// edge drawn over the card's.
Frame24 paintTitleThumbnail(int titleNumber, const QString& durationText);

}  // namespace ferrowind
