#pragma once

#include "effects/Frame24.h"

namespace ferrowind {

// The thumbnail of a source that has sound and no picture: a pair of joined
// notes on the dark ground of the thumbnails, so that the strip shows at a
// glance which sources are sound only.
Frame24 soundPicture(int width, int height);

}  // namespace ferrowind
