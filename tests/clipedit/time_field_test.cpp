#include "clipedit/TimeField.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

struct FieldCase {
  const char* text;
  int64_t micros;
};

TEST(TimeField, ReadsTextsToMicrosecondsOrRefusesThem) {
  const FieldCase cases[] = {
      {"00:00:00", 0},
      {"00:01:30.5", 90500000},
      {"01:02:03", 3723000000},
      {"1:2:3.25", 3723250000},         // eight characters: long enough
      {"00:00:02.25", 2250000},
      {"0.5:00:00", 1800000000},        // fractions in every part
      {"100:00:00", 360000000000},      // hours are not wrapped
      {"1:2:3", -1},                    // shorter than eight characters
      {"12:34.56", -1},                 // two parts
      {"00:00:00:00", -1},              // four parts
      {"00:0x:10", -1},                 // not a number
      {"00: 1:10", -1},
      {"00:01:1e1", -1},
      {"-1:00:00", -1},                 // a part reading exactly -1
      {"00:-1.0:00", -1},
      {"        ", -1},
      {"::::::::", -1},
      {"99999999999999999999:00:00", -1},  // outside 64 bits
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(parseTimeField(QString::fromLatin1(c.text)), c.micros) << c.text;
  }
}

TEST(TimeField, TypedTimesAreTakenOnlyInsideTheSource) {
  const int64_t length = 70300000;
  EXPECT_TRUE(typedEndAccepted(length, 0, length));               // the whole length
  EXPECT_FALSE(typedEndAccepted(length + 1000000, 0, length));    // a second past it turns red
  EXPECT_FALSE(typedEndAccepted(5000000, 5000000, length));       // not after the start
  EXPECT_FALSE(typedEndAccepted(-1, 0, length));
  EXPECT_TRUE(typedStartAccepted(0, 10));
  EXPECT_FALSE(typedStartAccepted(10, 10));                       // not before the end
  EXPECT_FALSE(typedStartAccepted(-1, 10));
  EXPECT_FALSE(typedStartAccepted(parseTimeField(QStringLiteral("00:00:-5.0")), 10));  // negative
}

}  // namespace
