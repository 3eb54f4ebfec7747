#include "conversion/SegmentPlan.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace ferrowind;

namespace {

constexpr int64_t kSecond = 1000000;

// Pictures at 25 fps with a key picture every `gop` pictures and extra key
// pictures (scene cuts) at the given picture numbers.
std::vector<SourcePicture> pictures(double seconds, int gop, const std::vector<int>& sceneCuts = {}) {
  std::vector<SourcePicture> result;
  const int count = static_cast<int>(seconds * 25);
  int sinceKey = 0;
  for (int i = 0; i < count; ++i) {
    const bool cut = std::find(sceneCuts.begin(), sceneCuts.end(), i) != sceneCuts.end();
    const bool key = i == 0 || sinceKey == gop || cut;
    sinceKey = key ? 1 : sinceKey + 1;
    result.push_back({i * 40000LL, key, key ? 9000 : 1000});
  }
  return result;
}

void expectWhole(const std::vector<Segment>& segments, const std::vector<SourcePicture>& source, int64_t end) {
  ASSERT_FALSE(segments.empty());
  int next = 0;
  int64_t duration = 0;
  for (const Segment& s : segments) {
    EXPECT_EQ(s.firstPicture, next);
    EXPECT_TRUE(source[s.firstPicture].key);
    EXPECT_EQ(s.startMicros, source[s.firstPicture].timeMicros);
    next += s.pictureCount;
    duration += s.durationMicros;
  }
  EXPECT_EQ(next, static_cast<int>(source.size()));
  EXPECT_EQ(duration, end);
}

TEST(SegmentPlan, PiecesCoverEveryPictureOnceAndLastFromTheShortestToTheLongestLength) {
  const struct {
    double seconds;
    int gop;
    size_t pieces;
  } cases[] = {
      {119.9, 250, 1},  // under the threshold: whole
      {120, 250, 3},    // key pictures every 10 s, aim 30 s: 30, 30, 60
      {605, 12, 20},
      {150, 1, 4},      // every picture a key picture
  };
  for (const auto& c : cases) {
    const auto source = pictures(c.seconds, c.gop);
    const int64_t end = static_cast<int64_t>(source.size()) * 40000;
    const auto segments = planSegments(source, end);
    SCOPED_TRACE(c.seconds);
    expectWhole(segments, source, end);
    EXPECT_EQ(segments.size(), c.pieces);
    if (segments.size() > 1) {
      for (const Segment& s : segments) {
        EXPECT_GE(s.durationMicros, 20 * kSecond);
        EXPECT_LE(s.durationMicros, 60 * kSecond);
      }
    }
  }
}

TEST(SegmentPlan, ScenesCutsWinOverTheEncodersRhythmAndSparseKeysStretchAPiece) {
  // Key pictures every 2 s; a scene cut at 23.4 s is taken over the rhythm's 30 s.
  const auto source = pictures(200, 50, {585});
  const auto segments = planSegments(source, 200 * kSecond);
  expectWhole(segments, source, 200 * kSecond);
  EXPECT_EQ(segments[1].firstPicture, 585);

  // Key pictures only every 100 s: pieces as long as the source allows.
  const auto sparse = pictures(300, 2500);
  const auto long_ = planSegments(sparse, 300 * kSecond);
  expectWhole(long_, sparse, 300 * kSecond);
  EXPECT_EQ(long_.size(), 3u);

  // A key picture that would leave a tail shorter than 20 s is not a cut.
  const auto tail = pictures(130, 250);
  for (const Segment& s : planSegments(tail, 130 * kSecond)) EXPECT_GE(s.durationMicros, 20 * kSecond);
  EXPECT_TRUE(planSegments({}, 0).empty());
}

TEST(SegmentPlan, OnlyTasksWhosePiecesJoinByStreamCopyAreCut) {
  SegmentableTask plain{"libx265", "mp4", false, false, true, true, 300 * kSecond};
  EXPECT_EQ(whyNotSegmented(plain), QString());
  const struct {
    void (*change)(SegmentableTask&);
    bool cut;
  } cases[] = {
      {[](SegmentableTask& t) { t.videoEncoder = "copy"; }, false},
      {[](SegmentableTask& t) { t.twoPass = true; }, false},
      {[](SegmentableTask& t) { t.mergeOfUnlikeInputs = true; }, false},
      {[](SegmentableTask& t) { t.durationMicros = 119 * kSecond; }, false},
      {[](SegmentableTask& t) { t.hasVideo = false; }, false},
      {[](SegmentableTask& t) { t.seeksLandOnKeyPictures = false; }, false},
      {[](SegmentableTask& t) { t.videoEncoder = "mpeg2video"; }, false},
      {[](SegmentableTask& t) { t.container = "avi"; }, false},
      {[](SegmentableTask& t) { t.videoEncoder = "libsvtav1"; t.container = "MKV"; }, true},
      {[](SegmentableTask& t) { t.videoEncoder = "libvpx-vp9"; t.container = "webm"; }, true},
  };
  for (const auto& c : cases) {
    SegmentableTask task = plain;
    c.change(task);
    EXPECT_EQ(whyNotSegmented(task).isEmpty(), c.cut) << task.videoEncoder.toStdString() << " "
                                                      << task.container.toStdString();
  }
  // A lower threshold (the tests' setting) lets short tasks be cut.
  SegmentableTask shortTask = plain;
  shortTask.durationMicros = 10 * kSecond;
  EXPECT_EQ(whyNotSegmented(shortTask, {.thresholdMicros = 5 * kSecond}), QString());
}

TEST(SegmentPlan, BitRatesOfThePiecesAddUpToTheTarget) {
  const std::vector<Segment> segments{{0, 750, 0, 30 * kSecond, 9000000},
                                      {750, 500, 30 * kSecond, 20 * kSecond, 30000000},  // hard
                                      {1250, 1000, 50 * kSecond, 40 * kSecond, 1000000},  // easy
                                      {2250, 1, 90 * kSecond, 40000, 0}};
  const int64_t target = 4000000;
  const auto rates = segmentBitRates(target, segments);
  ASSERT_EQ(rates.size(), segments.size());
  double bits = 0;
  int64_t micros = 0;
  for (size_t i = 0; i < rates.size(); ++i) {
    bits += static_cast<double>(rates[i]) * segments[i].durationMicros;
    micros += segments[i].durationMicros;
  }
  EXPECT_NEAR(bits / micros, target, 1.0);
  EXPECT_GT(rates[1], rates[0]);
  EXPECT_LT(rates[2], rates[0]);
  EXPECT_LE(rates[1], 3 * target);
  EXPECT_TRUE(segmentBitRates(target, {}).empty());
}

TEST(SegmentPlan, AutoSplitsTheTasksShareIntoWorkersOfTheEncodersUsefulThreads) {
  const struct {
    const char* encoder;
    int height, processors, tasks, segments;
    SegmentWorkers expected;
  } cases[] = {
      {"libx265", 1080, 15, 1, 10, {2, 7}},
      {"libx265", 1080, 2, 1, 10, {1, 2}},    // two cores: one worker, as a whole run
      {"libsvtav1", 1080, 16, 1, 10, {2, 8}},
      {"libx265", 1080, 16, 1, 1, {1, 16}},   // never more workers than pieces
      {"libx265", 1080, 16, 4, 10, {1, 4}},   // four tasks at once share the machine
      {"libvpx-vp9", 720, 16, 1, 10, {4, 4}},
      {"libx264", 1080, 15, 1, 10, {1, 15}},  // fills the share with its own threads
      {"libx264", 720, 15, 4, 10, {1, 3}},    // a batch's share: one worker
      {"mpeg4", 480, 8, 1, 10, {4, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(autoSegmentWorkers(c.encoder, c.height, c.processors, c.tasks, c.segments), c.expected)
        << c.encoder << " " << c.processors << " " << c.tasks;
  }
}

TEST(SegmentPlan, APieceIsSoughtAQuarterPictureBeforeItsFirstPicture) {
  const auto source = pictures(10, 25);
  EXPECT_EQ(segmentSeekMicros(source, {0, 25, 0, kSecond, 0}), 0);
  EXPECT_EQ(segmentSeekMicros(source, {25, 25, kSecond, kSecond, 0}), kSecond - 10000);
}

}  // namespace
