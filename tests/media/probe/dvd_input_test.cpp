// The prober on "opendvd:" inputs of real DVD structures.
#include "support/SampleDisc.h"

#include "dvdtitles/DvdInputText.h"
#include "media/probe/TFFDecoder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ferrowind;

// Builds the input text from a DvdInput, so the tests don't spell out its format. Playback starts
// at chapter 1 unless told otherwise.
QString titleInput(const QString& source, int title, int chapters, int audioId, int fromChapter = 1) {
  return dvdInputText(DvdInput{source, title, fromChapter, chapters, audioId, 0, 2, false});
}

TEST(DvdProbe, OpensATitleLikeAFileWithTheChosenAudioAsDefault) {
  REQUIRE_SAMPLE_DISC(disc);
  struct Case {
    int audioId;
    int channels;
  };
  // The folder and the disc image hold the same titles, so both must give the same facts.
  for (const QString& source : {disc->folder, disc->iso}) {
    // Both tracks are AC-3 at 48 kHz, so the channel count is what shows which of them became the
    // default.
    for (const Case& c : {Case{0x80, 2}, Case{0x81, 6}}) {
      SCOPED_TRACE(source.toStdString() + " audio " + std::to_string(c.audioId));
      TFFDecoder decoder;
      const QString input = titleInput(source, 1, 4, c.audioId);
      ASSERT_TRUE(decoder.open(input)) << decoder.lastError().toStdString();
      const MediaFacts& facts = decoder.facts();
      EXPECT_EQ(facts.formatName, "mpeg");
      EXPECT_EQ(facts.width, 720);
      EXPECT_EQ(facts.height, 576);
      EXPECT_NEAR(facts.frameRate, 25.0, 0.01);
      EXPECT_NEAR(facts.displayAspect, 4.0 / 3.0, 0.01);
      EXPECT_EQ(facts.audioCodec, "ac3");
      EXPECT_EQ(facts.channels, c.channels);
      EXPECT_EQ(facts.sampleRate, 48000);
      // Compared in seconds, with half a second of tolerance.
      EXPECT_NEAR(double(facts.durationMicros) / 1e6, 4.0, 0.5);
      // The info text names the input text as given, not the files it leads to.
      EXPECT_TRUE(decoder.infoText().startsWith("Input #0, mpeg, from '" + input + "':\r\n"));
      ASSERT_TRUE(decoder.decodeNextPicture());
      EXPECT_EQ(decoder.pictureWidth(), 720);
    }
  }
}

TEST(DvdProbe, MpegAudioIsFoundByItsStartCode) {
  REQUIRE_SAMPLE_DISC(disc);
  TFFDecoder decoder;
  // 0xC0 is the stream id of MPEG audio, where title 1 was opened with 0x80 and 0x81 for AC-3. The
  // height of 480 also tells this title from title 1 with its 576 lines.
  ASSERT_TRUE(decoder.open(titleInput(disc->iso, 3, 1, 0xC0))) << decoder.lastError().toStdString();
  EXPECT_EQ(decoder.facts().audioCodec, "mp2");
  EXPECT_EQ(decoder.facts().height, 480);
}

TEST(DvdProbe, SeeksWithinATitle) {
  REQUIRE_SAMPLE_DISC(disc);
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(titleInput(disc->folder, 1, 4, 0x80))) << decoder.lastError().toStdString();
  ASSERT_TRUE(decoder.seek(2000000));
  ASSERT_TRUE(decoder.decodeNextPicture());
  // The range is wide on purpose: unlike the MP4 test, a seek in a title is not held to the exact
  // picture, just to one from 0.1 s before the target to less than 1 s after it.
  EXPECT_GE(decoder.picturePositionMicros(), 1900000);
  EXPECT_LT(decoder.picturePositionMicros(), 3000000);
}

TEST(DvdProbe, RefusesBadInputsWithTheirReason) {
  REQUIRE_SAMPLE_DISC(disc);
  // An existing folder, so that the refusal is about the missing DVD and not about a missing path.
  QTemporaryDir empty;
  struct Case {
    QString input;
    QString errorPart;
  };
  // Three stages can refuse: reading the input text, finding the title on a real disc, and finding
  // a DVD at all.
  const Case cases[] = {
      {"opendvd:" + disc->folder + "|Title=1", "Invalid DVD input"},
      {titleInput(disc->folder, 9, 1, 0x80), "has no title 9"},
      {titleInput(empty.path(), 1, 1, 0x80), "no DVD found"},
  };
  for (const Case& c : cases) {
    TFFDecoder decoder;
    EXPECT_FALSE(decoder.open(c.input));
    EXPECT_TRUE(decoder.lastError().contains(c.errorPart)) << decoder.lastError().toStdString();
    EXPECT_FALSE(decoder.isOpen());
  }
}

}  // namespace
