#pragma once

#include "common/DvdInput.h"
#include "conversion/FrameSize.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace ferrowind {

// What the transcoder gets for one input: the input name and its options in
// ffmpeg command-line syntax.
struct TInputOptions {
  QString FileName;
  QString Options;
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

// One output: file name, options, the two picture-hook switches (before or
// after scaling) and whether the task's inputs are joined into it.
struct TOutputOptions {
  QString FileName;
  QString Options;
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
};

}  // namespace ferrowind
