/*
 * Checks the editor's effect tabs, its thumbnail strip and its length and trim helpers as plain
 * data and arithmetic, with no window open. Each effect tab points by valueIndex into
 * kEffectValues, which holds the ranges that the tab must repeat. Tabs are picked by position, so
 * a change of page order has to be followed here.
 */
#include "clipedit/EffectPage.h"
#include "clipedit/EditSession.h"
#include "clipedit/ThumbnailStrip.h"
#include "sources/TDVDItem.h"

#include <gtest/gtest.h>

#include <set>

using namespace ferrowind;

namespace {

TEST(EffectPage, TabsComeFromTheEffectsTableInPageOrder) {
  const char* const names[] = {"Brightness", "Contrast", "Saturation", "Mosaic", "Blur", "Sharpen",
                               "Emboss", "Noise", "Old Film", "Red", "Green", "Blue"};
  std::set<int> values;
  // names is read once per tab, so a new tab needs its name added in the same place.
  for (int i = 0; i < kEffectTabCount; ++i) {
    const EffectTab& tab = effectTabs()[size_t(i)];
    EXPECT_EQ(tab.tabName, QString::fromLatin1(names[i]));
    // The label ends in the full-width colon U+FF1A, not the ASCII one.
    EXPECT_EQ(tab.label, tab.tabName + QStringLiteral("\uFF1A"));
    const EffectValueInfo& info = kEffectValues[size_t(tab.valueIndex)];
    EXPECT_EQ(tab.minValue, info.minValue);
    EXPECT_EQ(tab.maxValue, info.maxValue);
    values.insert(tab.valueIndex);
  }
  EXPECT_EQ(values.size(), 12u);  // every value has its tab, once
  const EffectTab& oldFilm = effectTabs()[8];
  EXPECT_EQ(oldFilm.field(), &EffectValues::OldFilm);
  EXPECT_FALSE(oldFilm.fieldMovesSlider);
  EXPECT_TRUE(oldFilm.rebuildsScratchLines);
  EXPECT_EQ(oldFilm.sliderName, QStringLiteral("bsSkinSlider9"));
  EXPECT_EQ(oldFilm.restoreName, QStringLiteral("bsSkinButton10"));
}

TEST(EffectPage, FieldsLimitTypedValuesToTheSlidersRange) {
  const EffectTab& mosaic = effectTabs()[3];
  ASSERT_EQ(mosaic.tabName, QStringLiteral("Mosaic"));
  EXPECT_EQ(mosaic.limit(50), 30);
  EXPECT_EQ(mosaic.limit(-3), 0);
  EXPECT_EQ(effectTabs()[0].limit(-300), -255);
  EXPECT_EQ(effectTabs()[4].limit(11), 10);  // Blur
}

TEST(ThumbnailStrip, PressesPickSlotsAndScrollingPicksThePaintedOnes) {
  EXPECT_EQ(strip::paintBoxWidth(3), 232);
  EXPECT_EQ(strip::itemAt(75, 3), 1);     // the second item
  EXPECT_EQ(strip::itemAt(73, 3), 0);
  EXPECT_EQ(strip::itemAt(500, 3), 2);    // beyond the last slot: the last item
  EXPECT_EQ(strip::itemAt(10, 0), -1);
  // The offset is negative once the strip is scrolled: at -150 two slots have left the view.
  // endVisible is one past the last painted slot, so starting at 2 it gives 18 for 30 items but
  // stops at the count when there are 5.
  EXPECT_EQ(strip::firstVisible(-150), 2);
  EXPECT_EQ(strip::endVisible(2, 30), 18);
  EXPECT_EQ(strip::endVisible(2, 5), 5);
}

TEST(EditSession, LengthTrimAndReset) {
  TDVDItem item;
  item.DurationMicros = 7000000;
  // 12.5000004 seconds are 12500000.4 microseconds, and the fraction is dropped. The flag chooses
  // between this title length and DurationMicros.
  item.TitleInfo.TitleSeconds = 12.5000004;
  EXPECT_EQ(editorLengthOf(item, false), 7000000);
  EXPECT_EQ(editorLengthOf(item, true), 12500000);
  item.TrimStart = 1000000;
  item.TrimEnd = 4000000;
  EXPECT_EQ(trimOf(item).cutMicros(), 3000000);
  resetTrim(item, 7000000);
  EXPECT_EQ(item.TrimStart, 0);
  EXPECT_EQ(item.TrimEnd, 7000000);
}

}  // namespace
