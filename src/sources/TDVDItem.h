#pragma once

#include "common/DVDTitleInfo.h"
#include "common/DvdInput.h"
#include "common/FileIdentity.h"
#include "effects/EffectValues.h"
#include "effects/Frame24.h"
#include "sources/SourceFacts.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace ferrowind {

// How a file stores its picture, where that differs from an upright 8-bit
// SDR picture; zero and empty when it does not.
struct StoredPicture {
  int RotationDegrees = 0;  // clockwise turn that shows it upright: 0, 90, 180 or 270
  int BitDepth = 0;         // bits per sample, 0 when unknown
  QString Transfer;         // libav's name of the stated transfer ("smpte2084"), empty when unstated
  bool operator==(const StoredPicture& other) const = default;
};

// One row of the task list: a video file or one DVD title. Created with every
// field zero or empty; the code that adds the source fills it.
struct TDVDItem {
  TDVDTitleInfo TitleInfo{};
  int FromChapter = 0;
  int ToChapter = 0;
  int AudioId = 0;
  int SubtitleId = 0;             // 0 = none
  int AudioChannels = 0;
  bool Deinterlace = false;
  int TitleNumber = 0;            // counted from 1
  QString DurationText;           // "HH:MM:SS"
  QString OutputBaseName;
  bool Checked = false;
  int AudioTrackChoice = 0;
  int SubtitleChoice = 0;
  int Angle = 0;                  // of a DVD title, from 1; 0 = the first
  bool ForcedSubtitlesOnly = false; // burn only the subtitle entries the disc marks forced
  Frame24 Thumbnail;              // files 50 x 38, DVD titles 64 x 49
  QString SourcePath;
  QString FileSizeText;
  QString ProfileName;
  QString EstimatedSizeText;
  QString StatusText;
  QString OutputFileName;
  int64_t DurationMicros = 0;
  int ProfileIndex = 0;
  int SourceWidth = 0;
  int SourceHeight = 0;
  QString Extension;              // output extension with the dot
  int OutputWidth = 0;            // -1 keeps the source's
  int OutputHeight = 0;
  QString AspectText;
  int ProgressPercent = 0;
  int64_t PositionMicros = 0;
  int64_t TotalMicros = 0;
  int64_t ElapsedMicros = 0;
  QString ProgressText;
  QString WrittenFile;            // the file the last run writes or wrote; empty before a run
  QString SourceExtension;        // upper case, no dot; "DVD" for titles
  int64_t SourceBitrate = 0;
  double SourceFrameRate = 0;
  int64_t SourceSampleRate = 0;
  int64_t SourceAudioBitrate = 0;
  int SourceChannels = 0;
  QString SourceAspectText;
  QString SourceAudioCodec;
  QString SourceVideoCodec;
  int64_t VideoBitrate = 0;       // -1 keeps the source's
  double FrameRate = 0;           // -1 keeps the source's
  int64_t SampleRate = 0;         // -1 keeps the source's
  int64_t AudioBitrate = 0;       // -1 keeps the source's
  int ChannelCount = 0;           // -1 keeps the source's
  QString AudioEncoder;           // "-1" none given, "Smart Fit" keeps the source's codec
  QString VideoEncoder;
  int Volume = 0;                 // 0..255, -1 keeps the source's
  bool HasEffects = false;
  EffectValues Effects;           // in JSON, twelve fields named by kEffectValues
  bool FlipVertical = false;      // the picture upside down; at most one of the two flips is on
  bool FlipHorizontal = false;    // the picture mirrored left to right
  int64_t TrimStart = 0;
  int64_t TrimEnd = 0;
  bool CropEnabled = false;
  int CropSavedLeft = 0;
  int CropSavedRight = 0;
  int CropSavedTop = 0;
  int CropSavedBottom = 0;
  int CropViewLeft = 0;
  int CropViewRight = 0;
  int CropViewTop = 0;
  int CropViewBottom = 0;
  double CropScaleX = 0;
  double CropScaleY = 0;
  // Crop: edges in source pixels (right and bottom are edges, not margins)
  int CropLeft = 0;
  int CropRight = 0;
  int CropTop = 0;
  int CropBottom = 0;
  // Tracks kept, as 1-based numbers of the source's own lists (a DVD title's
  // lists for a title), in output order. No AudioTracks keeps the single
  // default sound track; no SubtitleTracks keeps what SubtitleChoice says.
  std::vector<int> AudioTracks;
  std::vector<int> SubtitleTracks;
  int BurnSubtitle = 0;           // 1-based subtitle track drawn into the picture, 0 = none
  bool ChaptersOff = false;       // the output carries no chapters (MP4, MOV and MKV carry the source's)

  // What the probe of SourcePath found, with the state the file was in, so
  // that the conversion can trust it while the file is unchanged. Not part of
  // the record: none for DVD titles and for items read back from their JSON
  // form.
  std::optional<KnownInput> SourceProbe;
  // The DVD source a title was loaded from; its inputs name this source, so
  // that choosing another source affects the next load only. Not part of the
  // record either.
  QString DvdSource;
  // How the file stores its picture, as its probe found it; SourceWidth and
  // SourceHeight are already the upright size. Not part of the record either.
  StoredPicture SourcePicture;
  // What the DVD load found of a title: the input that opened (the start
  // chapter the chapter retry found, the load's own stream choices) and its
  // facts with the state of the disc. Not part of the record either.
  struct LoadedTitle {
    DvdInput input;
    KnownInput known;
    std::vector<int> streamIds;  // the demuxer ids of the streams the title carries
  };
  std::optional<LoadedTitle> TitleLoad;
  // The title input a run opened: the row's choices at the start chapter the
  // chapter retry found. Not part of the record either.
  std::optional<DvdInput> OpenedTitle;

  // Whether the picture goes through the effect chain: a value or a flip.
  bool hasAnyEffect() const { return !Effects.valuesAllZero() || FlipVertical || FlipHorizontal; }
  // A sound file: its probe found sound and no picture, so it converts as
  // sound alone whatever the profile's picture settings.
  bool isSoundOnly() const {
    return SourceWidth <= 0 && SourceHeight <= 0 && SourceVideoCodec.isEmpty() && !SourceAudioCodec.isEmpty();
  }
};

// The facts an item's record states, for an item whose probe is not at hand
// (read back from its JSON form): a picture when it has a width, sound when it
// names a sound codec or, for a DVD title (whose load names no codec), a sound
// stream is chosen.
inline SourceFacts sourceFactsOfRecord(const TDVDItem& item) {
  SourceFacts facts;
  facts.hasVideo = item.SourceWidth > 0;
  facts.hasAudio = !item.SourceAudioCodec.isEmpty() || (item.TitleNumber > 0 && item.AudioId > 0);
  facts.width = item.SourceWidth;
  facts.height = item.SourceHeight;
  facts.frameRate = item.SourceFrameRate;
  facts.sampleRate = int(item.SourceSampleRate);
  facts.channels = item.SourceChannels;
  facts.durationMicros = item.DurationMicros;
  return facts;
}

// The span a row converts: its trim, never less than nothing.
inline int64_t rowLengthMicros(const TDVDItem& item) { return std::max<int64_t>(0, item.TrimEnd - item.TrimStart); }

enum class SourceKind { File, DvdTitle };

// Estimated output size as "12.3 MB" or "1.1 GB". The DVD branch guesses the
// video rate of a title whose profile keeps the source's rate.
QString estimatedSizeText(const TDVDItem& item, SourceKind kind);
// A converted file's size in the same form ("12.3 MB"), for the row once it is written.
QString writtenSizeText(int64_t bytes);

}  // namespace ferrowind
