#pragma once

#include "common/DvdInput.h"
#include "conversion/FrameSize.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace ferrowind {

// What the transcoder gets for one input. The planner writes the worker's
// words from these fields; Options holds only words a user or profile adds,
// passed on as they are.
struct TInputOptions {
  QString FileName;
  // Where reading starts in the input, and how much is read from there (0: to
  // its end).
  int64_t StartMicros = 0;
  int64_t SpanMicros = 0;
  // Only the input's sound is read: a sound file, or a sound source of a video profile.
  bool AudioOnly = false;
  // Of the subtitle burnt in, only the entries the source marks forced.
  bool ForcedSubtitlesOnly = false;
  // A DVD title's subpicture colours, "rrggbb,..." (16); empty for none.
  QString SubtitlePalette{};
  // The input's own timestamps are kept, not moved to start at zero (a
  // title's piece picks its pictures by the title's clock).
  bool KeepTimestamps = false;
  // The picture size a DVD title's kept subpictures are decoded on before they
  // are written again with the palette ("720x576"); empty for none.
  QString SubtitleCanvas{};
  QString Options{};
  // The DVD title this input reads; FileName then only names it for people.
  std::optional<DvdInput> DvdTitle{};
  // Filters that make this input's decoded picture a plain SDR one (the tone
  // map of an HDR source), for a joined output, where every input brings its
  // own. A single output takes them from TOutputOptions::SourceFilters.
  QString SourceFilters{};
  // In a join whose output keeps chosen sound tracks: this input's stream
  // index for each of them (a DVD title's program stream id), -1 where it has
  // none (silence for its span). Empty: the input's default sound.
  std::vector<int> JoinedAudioStreams{};
  // Likewise for the join's subtitle tracks: -1 where the input has none (no
  // subtitle for its span).
  std::vector<int> JoinedSubtitleStreams{};
  bool operator==(const TInputOptions&) const = default;
};

// A sound or subtitle stream an output takes from its (first) input, and
// what is written of it.
struct OutputTrack {
  enum class Kind : uint8_t { Audio, Subtitle };
  Kind kind = Kind::Audio;
  int inputStream = -1;  // the input's stream index
  int streamId = 0;      // a program stream's (a DVD title's) demuxer id instead; 0 for files
  QString codec;         // a subtitle's codec ("copy", "mov_text", "dvdsub"); empty for sound: the output's codec
  QString palette;       // a re-encoded DVD subpicture's colours, "rrggbb,..." (16)
  QString language;      // empty: none written
  QString title;
  bool isDefault = false;
  bool forced = false;
  bool operator==(const OutputTrack&) const = default;
};

// The subtitle drawn into the picture.
struct SubtitleBurn {
  int subtitleOrdinal = -1;  // among the input's subtitle streams, from 0; -1: none
  bool picture = false;      // overlaid bitmaps (PGS, VobSub); text is drawn by libass with its styles
  bool operator==(const SubtitleBurn&) const = default;
};

// A chapter of the output: where it starts in the output and its name.
struct ChapterMark {
  int64_t startMicros = 0;
  QString title;
  bool operator==(const ChapterMark&) const = default;
};

// How the output's picture is written.
struct VideoSettings {
  bool none = false;          // no picture is written
  QString codec;              // an FFmpeg encoder, "copy", or empty for the container's own
  QString tag;                // the codec tag the container writes ("DIVX", "hvc1"); empty: its own
  QStringList codecWords;     // the encoder's own switches: strictness, speed
  QStringList levelWords;     // the profile and level a device takes
  int64_t bitRate = 0;        // bits a second; 0 for none
  QStringList qualityWords;   // a quality control instead of (or beside) the bit rate ("-crf 25")
  QString frameRate;          // an exact fraction ("30000/1001"); empty keeps the source's
  QString aspect;             // the display aspect written ("4:3", "1.77777777777778"); empty: none
  QString pixelFormat;        // empty: the encoder's choice
  QStringList filters;        // crop, bars and scale, in chain order
  FrameSize frame{};          // the frame encoded, which the filters make; unset: the source's
  int threads = 0;            // the encoder's threads; 0 leaves them to it
  int forcedKeyPicture = -1;  // the picture number made a key picture that needs none before it; -1: none
  bool operator==(const VideoSettings&) const = default;
};

// How the output's sound is written.
struct AudioSettings {
  bool none = false;          // no sound is written
  QString codec;              // an FFmpeg encoder, "copy", or empty for the container's own
  QStringList codecWords;     // the encoder's own switches
  int64_t bitRate = 0;        // bits a second; 0 for none
  int channels = 0;           // 0 keeps the source's
  int sampleRate = 0;         // 0 keeps the source's
  int volume = -1;            // 0..255 (256 is as it is); -1 keeps the source's
  QString filters;            // a sound filter chain; empty for none
  bool operator==(const AudioSettings&) const = default;
};

// What the container writes beyond the streams.
struct ContainerSettings {
  QString format;             // the muxer's name; empty: the one the file name says
  QString target;             // a disc preset ("pal-dvd"), which sets frame, rates and muxer
  bool indexFirst = false;    // the index before the media data, so a web server's file plays at once
  bool operator==(const ContainerSettings&) const = default;
};

// A metadata entry: of the file (empty stream) or of a stream ("s:a:0"); an
// empty value removes the key.
struct MetadataEntry {
  QString stream;
  QString key;
  QString value;
  bool operator==(const MetadataEntry&) const = default;
};

// What becomes of the subtitles when the item chose no tracks.
enum class SubtitleHandling : uint8_t { WorkerDefault, None, Copy };

// One output: file name, what is written and how, the two picture-hook
// switches (before or after scaling) and whether the task's inputs are joined
// into it. The planner writes the worker's words from these fields; Options
// holds only words a user or profile adds, passed on after them.
struct TOutputOptions {
  QString FileName;
  // How long the output runs; unset: as long as its input.
  std::optional<int64_t> LengthMicros{};
  VideoSettings Video{};
  AudioSettings Audio{};
  ContainerSettings Container{};
  std::vector<MetadataEntry> Metadata{};
  // The output carries no chapters, not even the source's.
  bool DropChapters = false;
  SubtitleHandling Subtitles = SubtitleHandling::WorkerDefault;
  // No data streams reach the output.
  bool DropData = false;
  QString Options{};
  bool VideoInputHook = false;
  bool VideoOutputHook = false;
  bool Join = false;
  // The frame every joined input is fitted into, keeping its display aspect
  // with black bars; unset: the first input's frame.
  FrameSize JoinFrame{};
  // The streams the item chose, in output order; TracksChosen false leaves the
  // worker its default picks (the source's default sound track).
  bool TracksChosen = false;
  std::vector<OutputTrack> Tracks{};
  SubtitleBurn Burn{};
  // Why the chosen tracks cannot be written; the task is refused with it.
  QString TrackRefusal{};
  // What the output leaves out of the chosen tracks, told when it is queued.
  QStringList TrackNotes{};
  // Filters that make the decoded source picture a plain SDR one (the tone
  // map of an HDR source), run before everything else: before the -vf chain
  // and before the effects. Empty for none; a joined output takes each
  // input's own (TInputOptions::SourceFilters) instead.
  QString SourceFilters{};
  // What FileName was made of (folder with its slash, base, suffix), so that
  // the name can be chosen again when a file took it before the task started.
  // Empty when the caller named the file itself.
  QString NameFolder{};
  QString NameBase{};
  QString NameSuffix{};
  // Chapters the output is to carry (a DVD title's), in order; none leaves the
  // worker to keep what the input has.
  std::vector<ChapterMark> ChapterMarks{};
  bool operator==(const TOutputOptions&) const = default;
};

}  // namespace ferrowind
