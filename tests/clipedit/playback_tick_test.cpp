#include "clipedit/PlaybackTick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ferrowind;

namespace {

// Pictures at the given positions, then the end of the input.
class ListedPictures : public TickSource {
 public:
  explicit ListedPictures(std::vector<int64_t> positions) : m_positions(std::move(positions)) {}
  bool decodeNext() override {
    // The end is noticed only by a read that finds nothing. After the last picture atEnd() is
    // still false, and the position stays at that picture.
    if (m_next >= m_positions.size()) {
      m_ended = true;
      return false;
    }
    m_position = m_positions[m_next++];
    return true;
  }
  bool atEnd() const override { return m_ended; }
  int64_t positionMicros() const override { return m_position; }
  // Stores the position at the moment of the call, which proves that the first picture is kept
  // before the second is decoded.
  void keepPicture() override { kept.push_back(m_position); }
  std::vector<int64_t> kept;
  size_t decoded() const { return m_next; }

 private:
  std::vector<int64_t> m_positions;
  size_t m_next = 0;
  int64_t m_position = -1;
  bool m_ended = false;
};

// Pictures of 25 a second from 0, as many as `count`.
std::vector<int64_t> atTwentyFive(int count) {
  std::vector<int64_t> positions;
  for (int i = 0; i < count; ++i) positions.push_back(i * 40000);
  return positions;
}

// Ticks every 33 ms show the picture due by the clock: the shown position
// follows the clock within one picture, pictures are never shown twice, and a
// picture that comes early waits for its time.
TEST(PlaybackPacer, ShowsThePictureDueByTheClock) {
  ListedPictures source(atTwentyFive(100));
  PlaybackPacer pacer;
  ASSERT_TRUE(source.decodeNext());  // the picture shown before Play, at 0
  pacer.start(0, 5000000, 40000, false);
  for (int64_t now = 5000000 + 33000; now < 5000000 + 2000000; now += 33000) {
    const TickOutcome outcome = pacer.tick(source, now, 10000000);
    ASSERT_NE(outcome, TickOutcome::Stopped);
    const int64_t due = now - 5000000;
    EXPECT_LE(pacer.shownMicros(), due);
    EXPECT_GT(pacer.shownMicros(), due - 40000);
  }
  // Two seconds at 25 a second, each picture shown once: about 50.
  EXPECT_NEAR(double(source.kept.size()), 50.0, 2.0);
  EXPECT_TRUE(std::is_sorted(source.kept.begin(), source.kept.end()));
  EXPECT_EQ(std::adjacent_find(source.kept.begin(), source.kept.end()), source.kept.end());
  EXPECT_EQ(pacer.dropped(), 0);
}

TEST(PlaybackPacer, LateTicksDropPicturesUncopiedAndASlowSourceMakesTheClockWait) {
  ListedPictures source(atTwentyFive(100));
  PlaybackPacer pacer;
  pacer.start(0, 0, 40000, false);
  // 200 ms late: the picture at 200 ms is shown, the five before it dropped.
  EXPECT_EQ(pacer.tick(source, 200000, 10000000), TickOutcome::Shown);
  EXPECT_EQ(source.kept, std::vector<int64_t>{200000});
  EXPECT_EQ(pacer.dropped(), 5);
  // Far behind, a tick decodes at most its share (after the held picture at
  // 240 ms) and the clock then waits.
  EXPECT_EQ(pacer.tick(source, 3000000, 10000000), TickOutcome::Shown);
  const int64_t shown = pacer.shownMicros();
  EXPECT_EQ(shown, 240000 + PlaybackPacer::kMaxDecodesPerTick * 40000);
  EXPECT_EQ(pacer.dueAt(3000000), shown);
}

TEST(PlaybackPacer, StopsAtTheWorkingEndAndAtTheInputsEnd) {
  ListedPictures toEnd(atTwentyFive(10));
  PlaybackPacer pacer;
  pacer.start(0, 0, 40000, false);
  EXPECT_EQ(pacer.tick(toEnd, 10000000, 100000), TickOutcome::Stopped);  // the end itself is not shown

  ListedPictures shortInput(atTwentyFive(3));
  pacer.start(0, 0, 40000, false);
  EXPECT_EQ(pacer.tick(shortInput, 1000000, 10000000), TickOutcome::Stopped);
  // A tick after the end keeps saying Stop.
  EXPECT_EQ(pacer.tick(shortInput, 1100000, 10000000), TickOutcome::Stopped);
}

// Paused with a picture held ahead, Play goes on from it.
TEST(PlaybackPacer, AHeldPictureIsShownWhenItsTimeComes) {
  ListedPictures source(atTwentyFive(10));
  ASSERT_TRUE(source.decodeNext());
  ASSERT_TRUE(source.decodeNext());  // 40 ms, decoded, not shown
  PlaybackPacer pacer;
  pacer.start(0, 0, 40000, true);
  EXPECT_EQ(pacer.tick(source, 20000, 10000000), TickOutcome::Waiting);
  EXPECT_EQ(source.decoded(), 2u);
  EXPECT_EQ(pacer.tick(source, 45000, 10000000), TickOutcome::Shown);
  EXPECT_EQ(source.kept, std::vector<int64_t>{40000});
}

}  // namespace
