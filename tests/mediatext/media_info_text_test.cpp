/*
 * Pins the exact wording of the media information text. The first two tests check the formatters
 * for duration, start, bit rate and size one value at a time, with their rounding and their "N/A"
 * cases. The last test checks the composed block, in which the same forms appear: 2040000
 * microseconds become "00:00:02.040".
 */
#include "mediatext/MediaInfoText.h"

#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

TEST(MediaInfoText, DurationIsRoundedToMillisecondsInAFixedField) {
  const struct {
    int64_t micros;
    const char* text;
  } cases[] = {
      {40000, "00:00:00.040"},          // one picture at 25 fps
      {39999, "00:00:00.040"},          // time-base rounding must not lose the frame
      {33367, "00:00:00.033"},
      {59999500, "00:01:00.000"},       // rounding carries into the minutes
      {3723004000, "01:02:03.004"},
      {360000000000, "100:00:00.000"},  // hours are not wrapped
      {0, "N/A"},
      {-5, "N/A"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatDurationText(c.micros), QString(c.text)) << c.micros;
}

TEST(MediaInfoText, StartBitRateAndSize) {
  EXPECT_EQ(formatStartText(0), "0.000000");
  EXPECT_EQ(formatStartText(1500000), "1.500000");
  EXPECT_EQ(formatStartText(-21333), "-0.021333");
  // The smallest 64-bit value has no positive counterpart, so the sign cannot be handled by plain
  // negation, and a double would lose the last digits.
  EXPECT_EQ(formatStartText(INT64_MIN), "-9223372036854.775808");

  EXPECT_EQ(formatBitRateText(521356), "521 kb/s");
  // Bit rates are cut, not rounded: 999 / 1000 gives 0.
  EXPECT_EQ(formatBitRateText(999), "0 kb/s");
  EXPECT_EQ(formatBitRateText(0), "N/A");

  const struct {
    int64_t bytes;
    const char* text;
  } sizes[] = {
      {0, "0.0 KB"},          {170, "0.2 KB"},          {132946, "132.9 KB"},
      {999999, "1000.0 KB"},  {1000000, "1.0 MB"},      {12345678, "12.3 MB"},
      {999999999, "1000.0 MB"}, {1234567890, "1.2 GB"}, {-1, "N/A"},
  };
  // The unit is chosen from the byte count before rounding, in steps of 1000. 999999 bytes are
  // still below a megabyte, so 999.999 is shown as "1000.0 KB". Zero is a real size here; only the
  // negative value is unknown.
  for (const auto& s : sizes) EXPECT_EQ(formatFileSizeText(s.bytes), QString(s.text)) << s.bytes;
}

TEST(MediaInfoText, WholeTextHasOneLinePerStreamAndCrLfEndings) {
  InfoTextInput input;
  input.formatName = "avi";
  // The name holds quotes and a "%1" on purpose: it must come through unchanged and not be taken
  // for a placeholder when the text is put together.
  input.inputName = "/v/it's 100%1 \"x\".avi";
  input.durationMicros = 2040000;
  input.startMicros = 0;
  input.bitRate = 521356;
  input.fileSizeBytes = 132946;
  input.streams = {
      {StreamSummary::Kind::Video, "mpeg4", 320, 240, 30000.0 / 1001, 0, 0},
      {StreamSummary::Kind::Audio, "mp3", 0, 0, 0, 48000, 2},
      {StreamSummary::Kind::Subtitle, "subrip", 0, 0, 0, 0, 0},
      {StreamSummary::Kind::Video, "", 0, 0, 0, 0, 0},
  };
  EXPECT_EQ(composeInfoText(input),
            "Input #0, avi, from '/v/it's 100%1 \"x\".avi':\r\n"
            "  Duration: 00:00:02.040, start: 0.000000, bitrate: 521 kb/s\r\n"
            "  File Size: 132.9 KB\r\n"
            "  Stream #0:0: Video: mpeg4, 320x240, 29.97002997003 fps\r\n"
            "  Stream #0:1: Audio: mp3, 48000 Hz, 2 channels\r\n"
            "  Stream #0:2: Subtitle: subrip\r\n"
            "  Stream #0:3: Video: N/A, N/A, N/A fps\r\n");

  // With the other fields left at their defaults, each value reads "N/A" and no stream line
  // follows.
  InfoTextInput unknown;
  unknown.formatName = "png_pipe";
  unknown.inputName = "a.png";
  EXPECT_EQ(composeInfoText(unknown),
            "Input #0, png_pipe, from 'a.png':\r\n"
            "  Duration: N/A, start: N/A, bitrate: N/A\r\n"
            "  File Size: N/A\r\n");
}
