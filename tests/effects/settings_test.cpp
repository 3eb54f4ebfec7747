/*
 * Checks how "Name=Value" text becomes effect settings: the name must match exactly, the whole
 * number must lie in that name's range, and an empty error text means success.
 */
#include "effects/EffectSettings.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TEST(EffectSettings, NameValueTextIsCheckedAgainstTheRanges) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"Brightness=-255", true}, {"Brightness=256", false}, {"Mosaic=30", true},    {"Mosaic=-1", false},
      {"Blur=10", true},         {"Blur=11", false},        {"Noise=255", true},    {"OldFilm=31", false},
      {"Blue=-256", false},      {"FlipVertical=1", true},  {"FlipVertical=2", false}, {"Sharpness=1", false},
      {"brightness=1", false},   {"Contrast=1.5", false},   {"Contrast=", false},   {"=4", false},
      {"Contrast", false},
  };
  for (const Case& c : cases) {
    EffectSettings settings;
    const QString error = applyEffectSetting(settings, QString::fromLatin1(c.text));
    EXPECT_EQ(error.isEmpty(), c.accepted) << c.text << ": " << error.toStdString();
    if (!c.accepted) {
      // A refused text must leave the settings untouched, not half written.
      EXPECT_TRUE(settings == EffectSettings{}) << c.text;
    }
  }
}

TEST(EffectSettings, EveryValueLandsInItsOwnField) {
  EffectSettings settings;
  int n = 1;
  // The numbers follow the table's order, so a new entry shifts those behind it. Blur takes 10 at
  // most and must stay within the first ten places.
  for (const EffectValueInfo& info : kEffectValues)
    ASSERT_TRUE(applyEffectSetting(settings, QStringLiteral("%1=%2").arg(info.name).arg(n++)).isEmpty());
  EXPECT_EQ(settings.Brightness, 1);
  EXPECT_EQ(settings.Mosaic, 2);
  EXPECT_EQ(settings.Contrast, 3);
  EXPECT_EQ(settings.Blue, 12);
  EXPECT_FALSE(settings.valuesAllZero());

  EffectSettings flipsOnly;
  ASSERT_TRUE(applyEffectSetting(flipsOnly, "FlipHorizontal=1").isEmpty());
  EXPECT_TRUE(flipsOnly.FlipHorizontal);
  // Flips do not count as values, so a caller has to test them separately.
  EXPECT_TRUE(flipsOnly.valuesAllZero());
}

}  // namespace
