// The machine's FFmpeg answers the option builder's encoder questions, and
// answers them as the builder suites' fake look-up does.
#include "media/transcode/FfmpegEncoderLookup.h"
#include "support/BuilderFixture.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Both a bare suffix and a whole file name are taken. An unknown format and a format without
// video, such as .wav, give the same empty answer, so a caller can't tell the two apart by it.
TEST(EncoderLookupTest, RealFfmpegAnswers) {
  const FfmpegEncoderLookup lookup;
  // These names hold for an FFmpeg built with libx264 and libmp3lame; a build without them has
  // other defaults and fails here.
  EXPECT_EQ(lookup.defaultEncoder(".mp4", StreamKind::Video), QString("libx264"));
  EXPECT_EQ(lookup.defaultEncoder(".mp4", StreamKind::Audio), QString("aac"));
  EXPECT_EQ(lookup.defaultEncoder(".avi", StreamKind::Video), QString("mpeg4"));
  EXPECT_EQ(lookup.defaultEncoder("aaa.mp3", StreamKind::Audio), QString("libmp3lame"));
  EXPECT_EQ(lookup.defaultEncoder("aaa.h264", StreamKind::Video), QString("libx264"));
  EXPECT_EQ(lookup.defaultEncoder(".nosuchformat", StreamKind::Video), QString());
  EXPECT_EQ(lookup.defaultEncoder(".wav", StreamKind::Video), QString());
  EXPECT_TRUE(lookup.hasEncoder("libx264"));
  EXPECT_FALSE(lookup.hasEncoder("nosuchencoder"));
}

// The 8-bit form each encoder is given: yuv420p where it takes it, else its
// own 8-bit 4:2:0 form, else its first 8-bit form; none for what is no video
// encoder of this FFmpeg.
TEST(EncoderLookupTest, EightBitPictureFormatOfEachEncoder) {
  const FfmpegEncoderLookup lookup;
  const struct {
    const char* encoder;
    // Empty means that no 8-bit form is offered: prores_ks encodes video but takes only deeper
    // samples, aac is a sound encoder, and the last name is unknown.
    const char* format;
  } cases[] = {{"libx264", "yuv420p"}, {"libx265", "yuv420p"}, {"mpeg4", "yuv420p"}, {"mjpeg", "yuv420p"},
               {"huffyuv", "yuv422p"}, {"png", "rgb24"},       {"prores_ks", ""},   {"aac", ""},
               {"no-such-encoder", ""}};
  for (const auto& c : cases) EXPECT_EQ(lookup.eightBitPictureFormat(c.encoder), c.format) << c.encoder;
}

// Ties the fake's answers to the installed FFmpeg, so that builder tests passing against the fake
// also hold for the real look-up.
TEST(EncoderLookupTest, TheBuilderSuitesFakeAnswersAsThisFfmpegDoes) {
  const FfmpegEncoderLookup real;
  const buildertest::FakeEncoderLookup fake;
  for (const char* suffix : {".3gp", ".avi", ".dv", ".dvd", ".flv", ".h264", ".m4v", ".mkv", ".mov", ".mp3",
                             ".mp4", ".ogg", ".psp", ".vob", ".webm", ".wma", ".wmv", ".svcd", ".vcd", ".cook",
                             ".rv40", ".mpeg4", "."}) {
    for (StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
      EXPECT_EQ(fake.defaultEncoder(suffix, kind), real.defaultEncoder(suffix, kind)) << suffix;
    }
  }
  // The encoder has to exist first: the real look-up answers an unknown name with an empty format,
  // so a misspelt entry could otherwise agree with the fake by accident.
  for (const QString& encoder : buildertest::FakeEncoderLookup::kPlanarVideo) {
    EXPECT_TRUE(real.hasEncoder(encoder)) << encoder.toStdString();
    EXPECT_EQ(fake.eightBitPictureFormat(encoder), real.eightBitPictureFormat(encoder)) << encoder.toStdString();
    EXPECT_EQ(fake.pictureSizeStep(encoder).width, real.pictureSizeStep(encoder).width) << encoder.toStdString();
    EXPECT_EQ(fake.pictureSizeStep(encoder).height, real.pictureSizeStep(encoder).height) << encoder.toStdString();
  }
  for (const QString& encoder : buildertest::FakeEncoderLookup::kAudio) {
    EXPECT_TRUE(real.hasEncoder(encoder)) << encoder.toStdString();
  }
  // Compared rather than expected true or false, since what matters here is that the two agree.
  EXPECT_EQ(fake.hasEncoder("libfaac"), real.hasEncoder("libfaac"));
}

}  // namespace
