/* The C interface of the DVD plug-in library (Data/libdvddec.so). Texts are
 * NUL-terminated 8-bit strings; the program binds these names with dlsym. */
#ifndef FERROWIND_DVDDECAPI_H
#define FERROWIND_DVDDECAPI_H

#include "common/DVDTitleInfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Non-zero when the library is ready. Called once, before anything else. */
typedef int (*DVDInitializeFunction)(void);
/* Reads the titles of a drive device, a DVD folder (with or without its
 * VIDEO_TS part) or an ISO image and keeps them for DVDGetTitle, replacing
 * those of the previous call. Returns the title count; below 1 means no DVD. */
typedef int (*DVDEnumTitleFunction)(const char* source);
/* Fills `info` for the 0-based title `index` of the last enumeration;
 * non-zero on success. */
typedef int (*DVDGetTitleFunction)(int index, TDVDTitleInfo* info);
typedef const char* (*DVDGetLibVersionFunction)(void);

#define DVDDEC_EXPORT __attribute__((visibility("default")))

DVDDEC_EXPORT int DVDInitialize(void);
DVDDEC_EXPORT int DVDEnumTitle(const char* source);
DVDDEC_EXPORT int DVDGetTitle(int index, TDVDTitleInfo* info);
DVDDEC_EXPORT const char* DVDGetLibVersion(void);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif /* FERROWIND_DVDDECAPI_H */
