/*
 * Checks small text, rounding and reading helpers, mostly against tables of inputs and expected
 * results. A loop walks the rows with EXPECT checks, so one bad row does not hide the rest, and
 * the value streamed into the message tells which row failed. The locale test changes a
 * process-wide setting and has to put it back for the tests that follow; the others keep their
 * state local.
 */
#include "common/BoundedRead.h"
#include "common/NumberText.h"
#include "common/Rounding.h"
#include "common/TimeText.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>


#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>

using namespace ferrowind;

// Fractions of a second are cut, not rounded: 3599999999 is one microsecond short of an hour and
// still reads 00:59:59. Hours take as many digits as they need.
TEST(TimeText, FormatsHoursMinutesSecondsWithoutWrappingHours) {
  const struct {
    int64_t micros;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {999999, "00:00:00"},
      {1000000, "00:00:01"},
      {61000000, "00:01:01"},
      {3599999999LL, "00:59:59"},
      {3600000000LL, "01:00:00"},
      {99LL * 3600000000LL + 59 * 60000000LL + 59000000LL, "99:59:59"},
      {100LL * 3600000000LL, "100:00:00"},
      {12345LL * 3600000000LL + 5000000, "12345:00:05"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatTimeText(c.micros), QString(c.text)) << c.micros;
}

// The editor trims and the preview plays only sources of at least a second.
TEST(TimeText, ALengthLastsASecondWhenItRoundsToOne) {
  constexpr int64_t kSecond = 1000000;
  const struct {
    int64_t micros;
    bool lasts;
  } cases[] = {{0, false}, {499999, false}, {500000, false} /* 0.5 rounds to the even 0 */, {500001, true},
               {100 * kSecond, true}, {-3 * kSecond, false}};
  for (const auto& c : cases) EXPECT_EQ(lastsASecond(c.micros), c.lasts) << c.micros;
}

TEST(NumberText, GeneralFormatWithFifteenDigitsAndPointSeparator) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {4.0 / 3.0, "1.33333333333333"}, {29.97, "29.97"},   {25, "25"},
      {16.0 / 9.0, "1.77777777777778"}, {-2.5, "-2.5"},   {0, "0"},
      {23.976, "23.976"},              {30000.0 / 1001.0, "29.97002997003"}, {1e20, "1.20"}, {1e-5, "1..5"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberToText(c.value), QString(c.text)) << c.text;
}

TEST(NumberText, IgnoresACommaLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because a later setlocale call may overwrite the text its pointer refers
  // to.
  const std::string saved = old ? old : "C";
  // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(numberToText(29.97), "29.97");
  double parsed = 0;
  EXPECT_TRUE(parseLeadingNumber("29.97 fps", &parsed));
  EXPECT_DOUBLE_EQ(parsed, 29.97);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, ParsesLeadingNumbers) {
  double value = 0;
  EXPECT_TRUE(parseLeadingNumber("128 kbps", &value));
  EXPECT_EQ(value, 128);
  EXPECT_TRUE(parseLeadingNumber(" 44100 Hz", &value));
  EXPECT_EQ(value, 44100);
  EXPECT_FALSE(parseLeadingNumber("Smart Fit", &value));
  EXPECT_FALSE(parseLeadingNumber("", &value));
}

// Ties alone go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 gives 3. The row
// for -0.5 accepts a negative zero too, since -0.0 compares equal to 0.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    double rounded;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
               {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e15 + 0.5, 1e15}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Rounding, ToInt64GivesTheMostNegativeValueForUndefinedResults) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(roundToInt64(std::nan("")), kMin);
  EXPECT_EQ(roundToInt64(std::numeric_limits<double>::infinity()), kMin);
  EXPECT_EQ(roundToInt64(-std::numeric_limits<double>::infinity()), kMin);
  EXPECT_EQ(roundToInt64(1e19), kMin);
  // This value is exactly the smallest int64_t, so it converts properly and still equals the
  // marker for undefined results; a caller cannot tell the two apart.
  EXPECT_EQ(roundToInt64(-9223372036854775808.0), kMin);
  EXPECT_EQ(roundToInt64(2.5), 2);
  EXPECT_EQ(roundToInt64(-3.5), -4);
  // Infinity times zero is a NaN made by arithmetic rather than by std::nan.
  EXPECT_EQ(roundToInt64(1.0 / 0.0 * 0.0), kMin);
  EXPECT_EQ(roundToInt64(1234567890123.5), 1234567890124);
}

TEST(Rounding, DivTruncatesTowardZero) {
  EXPECT_EQ(divTruncate(7, 2), 3);
  EXPECT_EQ(divTruncate(-7, 2), -3);
  EXPECT_EQ(divTruncate(7, -2), -3);
  // Plain C++ division is undefined for the last two calls: a zero divisor, and a quotient one
  // above the largest int64_t. The helper has to catch both before dividing.
  EXPECT_EQ(divTruncate(5, 0), 0);
  EXPECT_EQ(divTruncate(std::numeric_limits<int64_t>::min(), -1), std::numeric_limits<int64_t>::min());
}

namespace ferrowind {
namespace {

// Decoders allocate picture-sized blocks: after the reserve they come from the
// advised heap (below its end) instead of fresh mappings, and freeing them
// does not shrink the heap again.
}  // namespace
}  // namespace ferrowind

TEST(BoundedRead, ReadsWholeContentAcrossChunksAndStopsAtTheBound) {
  QByteArray content(200 * 1024 + 7, Qt::Uninitialized);
  // The pattern repeats after 251 bytes, a prime, so a lost or doubled block of a power-of-two
  // size shifts it and the comparison fails.
  for (qsizetype i = 0; i < content.size(); ++i) content[i] = char(i * 31 % 251);
  const struct {
    qint64 maxBytes;
    qsizetype expected;
  } cases[] = {{0, 0}, {1, 1}, {64 * 1024, 64 * 1024}, {content.size(), content.size()},
               {content.size() + 1, content.size()}, {16 << 20, content.size()}};
  for (const auto& c : cases) {
    QBuffer buffer(&content);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const QByteArray got = readAtMost(buffer, c.maxBytes);
    EXPECT_EQ(got, content.left(c.expected)) << c.maxBytes;
  }
  // A device that never ends yields exactly the bound.
  QFile zeros(QStringLiteral("/dev/zero"));
  // The device reports no end, so the bound is the one thing that can stop this read.
  ASSERT_TRUE(zeros.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  EXPECT_EQ(readAtMost(zeros, 100001), QByteArray(100001, '\0'));
}
