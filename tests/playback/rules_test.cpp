/*
 * Checks the arithmetic and decision rules behind the preview's controls, with no window or player
 * involved. Times in microseconds are turned into positions on a bar that ends at 279 and back,
 * and bar values into fill widths. Two further rules decide whether a position report may move the
 * bar and which controls change with a play state.
 */
#include "playback/PlayState.h"
#include "playback/PreviewRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ferrowind;

namespace {
constexpr int64_t kSecond = 1000000;
}

TEST(PositionBar, PositionReportsAndSeekTargetsUseTheBarsMaximumInTruncatingIntegerArithmetic) {
  struct Case {
    int64_t positionMicros;
    int64_t lengthMicros;
    int64_t barValue;
  };
  // The value is position times 279 divided by length, with the fraction dropped. One microsecond
  // before the end therefore still gives 278, and 279 is reached only at the full length.
  const Case cases[] = {
      {50 * kSecond, 100 * kSecond, 139},   // 139.5 truncates
      {100 * kSecond, 100 * kSecond, 279},
      {0, 100 * kSecond, 0},
      {kSecond, 3 * kSecond, 93},
      {5 * kSecond, 0, 0},                  // no length: no division by zero
      // Ten hours: the product needs 64 bits.
      {36000 * kSecond - 1, 36000 * kSecond, 278},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positionBarValue(c.positionMicros, c.lengthMicros), c.barValue) << c.positionMicros << " of " << c.lengthMicros;
  }
  EXPECT_EQ(seekTargetMicros(279, 100 * kSecond), 100 * kSecond);
  // Truncation works in both directions, so the way back may lose a step: 49820788 x 279 div
  // 100,000,000 is 138, not 139.
  EXPECT_EQ(seekTargetMicros(139, 100 * kSecond), 49820788);  // (100,000,000 x 139) div 279
  EXPECT_EQ(seekTargetMicros(0, 100 * kSecond), 0);
  EXPECT_EQ(seekTargetMicros(279, 36000 * kSecond), 36000 * kSecond);
}

TEST(PositionBar, GaugeFillsRoundHalvesToEven) {
  EXPECT_EQ(playedFillWidth(0), 0);
  EXPECT_EQ(playedFillWidth(279), 266);  // 266.03
  // Fill widths are rounded and not truncated like the positions, which would give 132 here.
  EXPECT_EQ(playedFillWidth(139), 133);  // 132.54
  EXPECT_EQ(volumeFillWidth(128), 71);   // 71.49
  EXPECT_EQ(volumeFillWidth(80), 45);    // 44.68
  EXPECT_EQ(volumeFillWidth(0), 0);
  EXPECT_EQ(volumeFillWidth(2), 1);      // 1.117
}

TEST(PositionBar, ReportsMoveTheBarOnlyWhenNobodyHoldsOrJustReleasedIt) {
  // The four bits run through all 16 combinations. ResumeAfterSeek is set but left out of the
  // expected value, so it must not matter: with bits at 4 the report still moves the bar.
  for (int bits = 0; bits < 16; ++bits) {
    SeekState state;
    state.SeekDragging = bits & 1;
    state.SeekGrace = bits & 2;
    state.ResumeAfterSeek = bits & 4;
    const bool held = bits & 8;
    const bool expected = !held && !state.SeekDragging && !state.SeekGrace;
    EXPECT_EQ(positionReportMovesBar(state, held), expected) << bits;
  }
}

TEST(PlayStates, EachStateChangesTheControlsItsRowNames) {
  const StateControls play = controlsForState(TPlayState::psPlay);
  const StateControls resume = controlsForState(TPlayState::psResume);
  for (const StateControls& c : {play, resume}) {
    EXPECT_TRUE(c.pauseVisible);
    // An empty optional means that the state leaves the control as it is, which differs from a
    // stored false that disables it.
    EXPECT_FALSE(c.playEnabled.has_value());
    EXPECT_EQ(c.playingControlsEnabled, std::optional<bool>(true));
    EXPECT_FALSE(c.resetPositionBar || c.pauseAndRewind || c.repaintDisplay);
  }
  for (TPlayState state : {TPlayState::psPause, TPlayState::psStep}) {
    const StateControls c = controlsForState(state);
    EXPECT_FALSE(c.pauseVisible);
    EXPECT_FALSE(c.playEnabled.has_value());
    EXPECT_FALSE(c.playingControlsEnabled.has_value()) << "pausing keeps Stop, snapshot and the bar";
    EXPECT_FALSE(c.resetPositionBar || c.pauseAndRewind || c.repaintDisplay);
  }
  const StateControls stop = controlsForState(TPlayState::psStop);
  EXPECT_FALSE(stop.pauseVisible);
  EXPECT_EQ(stop.playEnabled, std::optional<bool>(true));
  EXPECT_EQ(stop.playingControlsEnabled, std::optional<bool>(false));
  // Stop puts the bar back, while the end of a source asks for pause and rewind and leaves the bar
  // alone.
  EXPECT_TRUE(stop.resetPositionBar);
  EXPECT_TRUE(stop.repaintDisplay);
  EXPECT_FALSE(stop.pauseAndRewind);
  const StateControls end = controlsForState(TPlayState::psEnd);
  EXPECT_FALSE(end.pauseVisible);
  EXPECT_EQ(end.playEnabled, std::optional<bool>(true));
  EXPECT_FALSE(end.playingControlsEnabled.has_value()) << "an ended source can still be sought and snapped";
  EXPECT_TRUE(end.pauseAndRewind);
  EXPECT_FALSE(end.resetPositionBar);
}

