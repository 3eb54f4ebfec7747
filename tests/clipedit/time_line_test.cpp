#include "clipedit/TimeLine.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// L = 70,300,000 gives 100,000 microseconds per pixel.
constexpr int64_t kLength = 70300000;

TEST(TimeLine, MarkersAndTimesFollowTheLineScale) {
  const TimeLine line(kLength);
  EXPECT_DOUBLE_EQ(line.microsPerPixel(), 100000.0);
  EXPECT_EQ(line.timeAtMarker(111), 10000000);
  EXPECT_EQ(line.startMarkerLeft(10000000), 111);
  EXPECT_EQ(line.timeAtMarker(711), 70000000);   // a dragged end counts from 11 too
  EXPECT_EQ(line.endMarkerLeft(70000000), 722);
  EXPECT_EQ(line.startMarkerLeft(0), 11);
  EXPECT_EQ(line.endMarkerLeft(kLength), 725);
  // The end marker's own place, read back, lies 11 pixels' worth later.
  EXPECT_EQ(line.timeAtMarker(line.endMarkerLeft(70000000)), 71100000);
}

TEST(TimeLine, BarsLieBetweenTheMarkers) {
  const TimeLine line(kLength);
  const SpanBar span = spanBarBetween(111, 722);
  EXPECT_EQ(span.left, 121);
  EXPECT_EQ(span.width, 603);
  EXPECT_EQ(progressBarLeft(111), 122);
  EXPECT_EQ(line.progressWidth(30000000, 10000000), 200);
  EXPECT_EQ(line.progressWidth(10000000, 10000000), 0);
}

TEST(TimeLine, DraggedMarkersKeepTheirLimits) {
  struct Drag {
    int left, delta, other, expected;
  };
  // The start marker: not left of 11, never closer than 11 to the end marker.
  const Drag starts[] = {
      {111, 50, 722, 161}, {111, -100, 722, 11}, {111, -101, 722, 111},  // 10 is refused as a whole
      {600, 200, 722, 711}, {711, 5, 722, 711},  {711, -20, 722, 691},
  };
  for (const Drag& d : starts) {
    EXPECT_EQ(dragStartMarker(d.left, d.delta, d.other), d.expected) << d.left << " + " << d.delta;
  }
  // The end marker: not right of 722, never closer than 11 to the start.
  const Drag ends[] = {
      {700, 22, 111, 722}, {700, 23, 111, 700}, {200, -100, 111, 122}, {122, -5, 111, 122}, {122, 30, 111, 152},
  };
  for (const Drag& d : ends) {
    EXPECT_EQ(dragEndMarker(d.left, d.delta, d.other), d.expected) << d.left << " + " << d.delta;
  }
}

TEST(TimeLine, SeekCountsAsDoneWithinFivePixels) {
  const TimeLine line(kLength);
  EXPECT_TRUE(line.closeEnough(10500000, 10000000));
  EXPECT_FALSE(line.closeEnough(10600000, 10000000));
  EXPECT_TRUE(line.closeEnough(9500000, 10000000));
}

TEST(TimeLine, TheFirstShownPictureLiesAfterTheStart) {
  EXPECT_EQ(shownStartMicros(0), 200000);
  EXPECT_EQ(shownStartMicros(3000000), 3000000);
  // An empty line puts everything at its origin instead of dividing by zero.
  EXPECT_EQ(TimeLine(0).startMarkerLeft(5000000), 11);
}

}  // namespace
