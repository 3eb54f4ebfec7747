/*
 * Steps the splash screen's fade logic by hand and feeds the start-day counter fixed dates, so
 * neither timers nor the clock are involved. A fade runs from start() through fade ticks to the
 * hold, and from holdTick() or a click through further fade ticks to the close.
 */
#include "startup/SplashFade.h"
#include "startup/StartDayCounter.h"
#include "common/ProgramFolder.h"
#include "settings/AppSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace ferrowind;

namespace {

// Ticks until the fade timer stops and returns the opacities set on the way. The limit of 200
// ticks keeps a timer that never stops from hanging the test.
std::vector<int> runFade(SplashFade& fade, bool* closed) {
  std::vector<int> shown;
  *closed = false;
  for (int tick = 0; tick < 200 && fade.fadeTimerRunning(); ++tick) {
    const SplashFade::Step step = fade.fadeTick();
    if (step.setOpacity) shown.push_back(step.opacity);
    if (step.close) *closed = true;
  }
  return shown;
}

TEST(SplashFade, FadesInHoldsAndFadesOut) {
  SplashFade fade;
  fade.start();
  bool closed = false;
  const std::vector<int> fadeIn = runFade(fade, &closed);
  // 0 to 255 in steps of 15 makes 18 values.
  ASSERT_EQ(fadeIn.size(), 18u);
  EXPECT_EQ(fadeIn.front(), 0);
  EXPECT_EQ(fadeIn[1], 15);
  EXPECT_EQ(fadeIn.back(), 255);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(fade.holdTimerRunning());
  EXPECT_FALSE(fade.fadeTimerRunning());

  fade.holdTick();
  EXPECT_TRUE(fade.fadingOut());
  const std::vector<int> fadeOut = runFade(fade, &closed);
  // 255 down to 5 in steps of 10 makes 26 values.
  ASSERT_EQ(fadeOut.size(), 26u);
  EXPECT_EQ(fadeOut.front(), 255);
  EXPECT_EQ(fadeOut[1], 245);
  EXPECT_EQ(fadeOut.back(), 5);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(fade.fadeTimerRunning());
  EXPECT_FALSE(fade.holdTimerRunning());
}

TEST(SplashFade, ClickWhileFadingInJumpsToFullAndHolds) {
  SplashFade fade;
  fade.start();
  fade.fadeTick();
  fade.fadeTick();
  const SplashFade::Step step = fade.click();
  EXPECT_TRUE(step.setOpacity);
  EXPECT_EQ(step.opacity, 255);
  EXPECT_TRUE(fade.holdTimerRunning());
  EXPECT_FALSE(fade.fadeTimerRunning());
  // A second click (the release) ends the hold at once.
  fade.click();
  EXPECT_TRUE(fade.fadingOut());
  EXPECT_TRUE(fade.fadeTimerRunning());
  bool closed = false;
  // The click set full opacity, so the fade-out has its whole length although the fade-in was cut
  // short.
  EXPECT_EQ(runFade(fade, &closed).size(), 26u);
  EXPECT_TRUE(closed);
}

TEST(SplashFade, ClickWhileFadingOutChangesNothing) {
  SplashFade fade;
  fade.start();
  bool closed = false;
  runFade(fade, &closed);
  fade.holdTick();
  fade.fadeTick();
  const int level = fade.level();
  const SplashFade::Step step = fade.click();
  EXPECT_FALSE(step.setOpacity);
  EXPECT_EQ(fade.level(), level);
  EXPECT_TRUE(fade.fadingOut());
}

// Each test gets a new fixture object and so an empty settings folder. The override is cleared in
// TearDown, before m_dir deletes the folder.
class StartDayTest : public ::testing::Test {
 protected:
  void SetUp() override { setProgramFolderOverride(m_dir.path()); }
  void TearDown() override { setProgramFolderOverride(QString()); }
  QTemporaryDir m_dir;
};

TEST_F(StartDayTest, CountsStartDaysNotStartsAndFiresAtThePeriod) {
  const QDate day1(2026, 12, 1);
  EXPECT_FALSE(countStartDay(day1, 7));  // first start ever: a new day
  EXPECT_EQ(settings::startDayCount(), 1);
  EXPECT_EQ(settings::lastStartDate(), "2026-12-01");
  EXPECT_FALSE(countStartDay(day1, 7));  // same day again
  EXPECT_EQ(settings::startDayCount(), 1);
  // Five starts on days 6, 9, 12, 15 and 18: the gaps do not count, only the days with a start.
  for (int d = 2; d <= 6; ++d) EXPECT_FALSE(countStartDay(QDate(2026, 12, d * 3), 7));
  EXPECT_EQ(settings::startDayCount(), 6);
  // The seventh start day reaches the period, which returns true and sets the count back to 0.
  EXPECT_TRUE(countStartDay(QDate(2027, 1, 1), 7));
  EXPECT_EQ(settings::startDayCount(), 0);
  EXPECT_EQ(settings::lastStartDate(), "2027-01-01");
}

TEST_F(StartDayTest, EveryDayChecksOnEachNewStartDay) {
  EXPECT_EQ(updatePeriodDays(0), 1);
  EXPECT_EQ(updatePeriodDays(1), 7);
  EXPECT_EQ(updatePeriodDays(2), 30);
  EXPECT_TRUE(countStartDay(QDate(2026, 12, 1), 1));
  // The stored date stops a second hit on the same day, even with a period of 1.
  EXPECT_FALSE(countStartDay(QDate(2026, 12, 1), 1));
  EXPECT_TRUE(countStartDay(QDate(2026, 12, 2), 1));
}

}  // namespace
