/*
 * Drives playbackTick with a scripted source to pin down one tick: two pictures are decoded, the
 * first is kept, and the position of the second is held against the working end. A position past
 * the end stops playback, one exactly on it gives Passed, and a busy render leaves the source
 * untouched.
 */
#include "clipedit/PlaybackTick.h"

#include <gtest/gtest.h>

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

TEST(PlaybackTick, EachTickTakesTwoPicturesAndShowsTheFirst) {
  ListedPictures source({0, 40000, 80000, 120000, 160000});
  EXPECT_EQ(playbackTick(source, 1000000, false), TickOutcome::Shown);
  EXPECT_EQ(source.kept, std::vector<int64_t>{0});
  EXPECT_EQ(source.positionMicros(), 40000);  // the shown time is the second's
  EXPECT_EQ(playbackTick(source, 1000000, false), TickOutcome::Shown);
  EXPECT_EQ(source.kept, (std::vector<int64_t>{0, 80000}));
}

TEST(PlaybackTick, BusyRenderSkipsWithoutDecoding) {
  ListedPictures source({0, 40000});
  EXPECT_EQ(playbackTick(source, 1000000, true), TickOutcome::Skipped);
  EXPECT_EQ(source.decoded(), 0u);
}

TEST(PlaybackTick, StopsPastTheWorkingEndAndAtTheInputsEnd) {
  ListedPictures pastEnd({0, 40000, 80000});
  EXPECT_EQ(playbackTick(pastEnd, 40000 - 1, false), TickOutcome::Stopped);

  ListedPictures atEnd({0, 40000, 80000});
  EXPECT_EQ(playbackTick(atEnd, 40000, false), TickOutcome::Passed);  // the end itself is not shown

  // With three pictures the first tick takes 0 and 40000. The second takes 80000, finds no partner
  // for it and stops.
  ListedPictures oddCount({0, 40000, 80000});
  EXPECT_EQ(playbackTick(oddCount, 1000000, false), TickOutcome::Shown);
  int waits = 0;
  EXPECT_EQ(playbackTick(oddCount, 1000000, false, [&] { ++waits; }), TickOutcome::Stopped);
  // A tick after the end keeps saying Stop instead of skipping for ever.
  EXPECT_EQ(playbackTick(oddCount, 1000000, false), TickOutcome::Stopped);
}

}  // namespace
