// A core library reaching up into the media layer.
#include "media/probe/TFFDecoder.h"
