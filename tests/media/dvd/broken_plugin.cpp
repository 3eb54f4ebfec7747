// Plug-in libraries the loader must refuse: one lacks entry points, one
// reports a failed initialisation.
#include "common/DVDTitleInfo.h"

#define EXPORTED extern "C" __attribute__((visibility("default")))

#if BROKEN_VARIANT == 1
EXPORTED int DVDInitialize(void) { return 1; }
EXPORTED int DVDEnumTitle(const char*) { return 1; }
#else
EXPORTED int DVDInitialize(void) { return 0; }
EXPORTED int DVDEnumTitle(const char*) { return 1; }
EXPORTED int DVDGetTitle(int, TDVDTitleInfo*) { return 1; }
EXPORTED const char* DVDGetLibVersion(void) { return "broken"; }
#endif
