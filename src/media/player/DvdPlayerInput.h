#pragma once

#include "media/player/PlayerInput.h"

namespace ferrowind::media {

// Serves "opendvd:" inputs to the player from the same title reader the
// prober and the workers use: the text is parsed strictly and the title's
// chapter range read with libdvdread. A text that does not parse or a title
// that does not open gives no reader, so the player reports the open failed.
PlayerInputOpener dvdTitleInputOpener();

}  // namespace ferrowind::media
