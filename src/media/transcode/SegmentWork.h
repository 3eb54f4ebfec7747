#pragma once

#include "media/transcode/EncoderPlan.h"
#include "media/transcode/SourcePictureScan.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ferrowind {

// What one worker of a cut task does, as changes to the task's own input and
// output: a piece of the picture without sound, the whole sound without
// picture, and the join of the finished parts by stream copy.

struct PieceJob {
  int64_t seekMicros = 0;   // where the worker seeks in the input
  int64_t spanMicros = 0;   // how much it reads from there; 0: to the task's end
  int64_t bitsPerSecond = 0;  // replaces the task's video bit rate; 0 keeps its quality words
  int threads = 0;            // the encoder's threads; 0 leaves them to the encoder
  // Pictures encoded before the piece's own first one, which the join leaves
  // out: the encoder's rate control has settled by the join, so the first
  // picture of a piece looks as the others do. The piece's first picture is
  // made a key picture that needs none before it.
  int leadPictures = 0;
};

// How many pictures of lead a piece gets at this picture rate: about half a
// second, so many that their length is a whole number of microseconds (the
// join's in point is given in them); 0 when no such number is near.
int leadPicturesFor(int rateNum, int rateDen);

// The input and output of a piece: the picture only, read from the piece's
// seek for its span, with timestamps from zero so that the parts join end to
// end, the muxer words of the final container left to the join.
void applyPiece(EncoderInput& input, TOutputOptions& output, const PieceJob& piece);

// A piece of a DVD title, which a pipe brings and no seek can reach: the
// bytes fed, from a key picture a picture group before the piece's first
// picture (its leading pictures need the group before) to one a group after
// its last, and its pictures by the title's own clock, [start, end).
struct TitlePieceWindow {
  int64_t fromBytes = 0;
  int64_t toBytes = 0;  // 0: to the title's end
  int64_t startStreamMicros = 0;
  int64_t endStreamMicros = 0;
  // Where the decoder's stamps are guesses: the pictures are stamped anew
  // by their count from the first fed key picture's time at the rate.
  bool countStamped = false;
  int64_t keyStreamMicros = 0;
  int rateNum = 0;
  int rateDen = 0;
};

// The window of the title's pictures [first, end) (indexes into `pictures`,
// in presentation order); `quarterMicros` is a quarter of a picture's time,
// by which the clock's bounds lie before the pictures they name.
TitlePieceWindow titlePieceWindow(const std::vector<TitlePicture>& pictures, int first, int end,
                                  int64_t quarterMicros);

// A piece of a DVD title after applyPiece: the worker keeps the title's
// clock and picks the window's pictures by it before any other filter (the
// deinterlacer, which needs the picture before, comes first).
void applyTitlePiece(EncoderInput& input, TOutputOptions& output, const TitlePieceWindow& window);

// The input and output of the sound worker: the task's whole sound, no picture.
void applySoundOnly(EncoderInput& input, TOutputOptions& output);

// The suffixes of the parts: NUT holds every encoder's pictures with exact
// timestamps; Matroska the sound.
inline constexpr auto kPieceSuffix = "nut";
inline constexpr auto kSoundSuffix = "mka";

// The concat list of the parts, each with its exact length, so that the joined
// timestamps run on as a whole run's do.
struct JoinedPart {
  QString path;
  int64_t durationMicros = 0;
  int64_t inpointMicros = 0;  // where the piece's own pictures start in its part
};
QByteArray concatListText(const std::vector<JoinedPart>& parts);

// The worker words (after the program name) that join the parts listed in
// `listPath` and mux them with `soundPath` (empty: none) into `outputPath`
// by stream copy, keeping the final container's own muxer and codec tag from
// the task's output; with `chaptersFed`, the chapters come as an
// ffmetadata document on the first feed descriptor.
QStringList joinWorkerWords(const QString& listPath, const QString& soundPath, const TOutputOptions& output,
                            const QString& outputPath, bool chaptersFed);

}  // namespace ferrowind
