#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ferrowind {

// A long task is cut into pieces that separate workers encode into parts of
// their own, joined by stream copy at the end: a crash costs one piece per
// worker, and encoders that use few threads fill the machine. Plain
// functions over what a packet scan of the source found.

// One picture of the source's video stream, in presentation order.
struct SourcePicture {
  int64_t timeMicros = 0;  // from the input's own start
  bool key = false;        // decoding can start here
  int64_t bytes = 0;       // the packet's size, a cheap measure of how hard it is to encode
};

// A piece of a task: the pictures [firstPicture, firstPicture + pictureCount).
struct Segment {
  int firstPicture = 0;
  int pictureCount = 0;
  int64_t startMicros = 0;     // the first picture's time
  int64_t durationMicros = 0;  // up to the next piece's first picture (the last: to the end)
  int64_t sourceBytes = 0;     // sum of the pictures' packet sizes
  bool operator==(const Segment&) const = default;
};

struct SegmentRules {
  int64_t thresholdMicros = 120 * 1000000LL;  // shorter tasks run whole
  int64_t shortestMicros = 20 * 1000000LL;
  int64_t aimMicros = 30 * 1000000LL;
  int64_t longestMicros = 60 * 1000000LL;
};

// Rules for another threshold, with piece lengths in the same proportion
// (2 minutes: 20 to 60 s, aiming at 30).
SegmentRules segmentRulesFor(int64_t thresholdMicros);

// The pieces of a task of `pictures` that ends at `endMicros` (the time after
// the last picture). Cuts fall on key pictures, preferring those the source's
// encoder placed off its regular rhythm (scene cuts); each piece lasts from
// the shortest to the longest length where the key pictures allow, the last
// absorbing a tail shorter than the shortest. One piece for a task shorter
// than the threshold, and none for no pictures.
std::vector<Segment> planSegments(const std::vector<SourcePicture>& pictures, int64_t endMicros,
                                  const SegmentRules& rules = {});

// What decides whether a task may be cut.
struct SegmentableTask {
  QString videoEncoder;  // the ffmpeg encoder name ("libx265"); "copy" for stream copy
  QString container;     // the output's suffix without the dot ("mp4")
  bool twoPass = false;
  bool mergeOfUnlikeInputs = false;  // several inputs joined into one output
  bool hasVideo = true;
  bool seeksLandOnKeyPictures = true;  // the input has an index of its key pictures
  int64_t durationMicros = 0;
};

// Empty when the task may be cut, else why it runs whole.
QString whyNotSegmented(const SegmentableTask& task, const SegmentRules& rules = {});

// The video bit rate of each piece when the task aims at `targetBitsPerSecond`:
// harder pieces (more source bytes per second) get more, within half and twice
// the target, and the bits of all pieces add up to the target's over the whole
// length.
std::vector<int64_t> segmentBitRates(int64_t targetBitsPerSecond, const std::vector<Segment>& segments);

// How many pieces of one task encode at once and with how many threads each.
struct SegmentWorkers {
  int workers = 1;
  int threadsPerWorker = 1;
  bool operator==(const SegmentWorkers&) const = default;
};

// The threads an encoder keeps busy at a picture height; past them a second
// worker does more than more threads.
int usefulEncoderThreads(const QString& videoEncoder, int pictureHeight);

// "Auto": the task's share of the machine (its processors over the tasks that
// run at once) split into workers of about the encoder's useful threads,
// never more workers than pieces. x264 fills the share with its own threads.
SegmentWorkers autoSegmentWorkers(const QString& videoEncoder, int pictureHeight, int processors,
                                  int tasksAtOnce, int segmentCount);

// The input seek word of a piece: a quarter of a picture before its first
// picture, so that rounding of the time cannot drop that picture while the
// one before still falls outside.
int64_t segmentSeekMicros(const std::vector<SourcePicture>& pictures, const Segment& segment);

}  // namespace ferrowind
