/* The DVD plug-in's description of one title. The layout is a binary contract
 * between the program and the plug-in library: 3960 bytes, little-endian,
 * fields at fixed offsets. Bytes not named here are reserved and left zero. */
#ifndef FERROWIND_DVDTITLEINFO_H
#define FERROWIND_DVDTITLEINFO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DVD_MAX_AUDIO_STREAMS 8
#define DVD_MAX_SUBTITLE_STREAMS 32
#define DVD_ASPECT_4_3 0
#define DVD_ASPECT_16_9 1
/* Files carry no DVD aspect code. */
#define DVD_ASPECT_UNKNOWN 999
#define DVD_PALETTE_SIZE 16
#define DVD_MAX_PLAYS_TITLES 32
#define DVD_MAX_CHAPTER_STARTS 128

typedef struct TDVDAudioStream {
  int32_t Reserved0;
  int32_t StreamId;     /* +4 */
  int32_t Reserved8;
  int32_t Channels;     /* +12 */
  int32_t Reserved16;
  char Language[64];    /* +20, "???" when unknown */
} TDVDAudioStream;

typedef struct TDVDSubtitleStream {
  int32_t Reserved0;
  int32_t StreamId;     /* +4 */
  int32_t Reserved8;
  char Language[64];    /* +12, "???" when unknown */
} TDVDSubtitleStream;

typedef struct TDVDTitleInfo {
  double TitleSeconds;                                     /* 0 */
  uint8_t Reserved8[8];
  int32_t VideoWidth;                                      /* 16 */
  int32_t VideoHeight;                                     /* 20 */
  int32_t Reserved24;
  int32_t AspectCode;                                      /* 28: 0 = 4:3, 1 = 16:9 */
  int32_t AudioStreamCount;                                /* 32: 0..8 */
  TDVDAudioStream AudioStreams[DVD_MAX_AUDIO_STREAMS];     /* 36 */
  int32_t SubtitleStreamCount;                             /* 708: 0..32 */
  TDVDSubtitleStream SubtitleStreams[DVD_MAX_SUBTITLE_STREAMS]; /* 712 */
  int32_t ChapterCount;                                    /* 3144 */
  /* The colours the title's subpictures index, 0x00RRGGBB; PaletteKnown is
   * non-zero when the program chain gave them. */
  uint32_t Palette[DVD_PALETTE_SIZE];                      /* 3148 */
  int32_t PaletteKnown;                                    /* 3212 */
  int32_t AngleCount;                                      /* 3216: 1 when the title has no angles */
  int32_t TitleSet;                                        /* 3220 */
  int64_t PlayedBlocks;                                    /* 3224: 2048-byte blocks of the cells played */
  int32_t DuplicateOf;                                     /* 3232: lower title playing the same cells, 0 = none */
  int32_t PlaysTitleCount;                                 /* 3236 */
  int32_t PlaysTitles[DVD_MAX_PLAYS_TITLES];               /* 3240: titles whose cells this one plays in order */
  /* Where each chapter begins in the title, milliseconds from its start;
   * chapters past the table have no mark. */
  int32_t ChapterStartMillis[DVD_MAX_CHAPTER_STARTS];      /* 3368 */
  uint8_t Reserved3880[80];
} TDVDTitleInfo;

#ifdef __cplusplus
}  /* extern "C" */
static_assert(sizeof(TDVDAudioStream) == 84);
static_assert(sizeof(TDVDSubtitleStream) == 76);
static_assert(sizeof(TDVDTitleInfo) == 3960);
static_assert(offsetof(TDVDTitleInfo, VideoWidth) == 16);
static_assert(offsetof(TDVDTitleInfo, VideoHeight) == 20);
static_assert(offsetof(TDVDTitleInfo, AspectCode) == 28);
static_assert(offsetof(TDVDTitleInfo, AudioStreamCount) == 32);
static_assert(offsetof(TDVDTitleInfo, AudioStreams) == 36);
static_assert(offsetof(TDVDTitleInfo, SubtitleStreamCount) == 708);
static_assert(offsetof(TDVDTitleInfo, SubtitleStreams) == 712);
static_assert(offsetof(TDVDTitleInfo, ChapterCount) == 3144);
static_assert(offsetof(TDVDTitleInfo, Palette) == 3148);
static_assert(offsetof(TDVDTitleInfo, PlayedBlocks) == 3224);
static_assert(offsetof(TDVDTitleInfo, PlaysTitles) == 3240);
static_assert(offsetof(TDVDTitleInfo, ChapterStartMillis) == 3368);
#endif

#endif /* FERROWIND_DVDTITLEINFO_H */
