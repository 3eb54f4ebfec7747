// What the option builder writes for pictures stored turned, deeper than 8
// bits or in HDR, with the fake look-up answering the encoder questions as this FFmpeg does.
#include "conversion/StoredPictureWork.h"
#include "mediatext/OptionWords.h"
#include "support/BuilderFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ferrowind;
using buildertest::keepEverythingItem;

namespace {

struct Built {
  TOutputOptions output;
  QStringList words;
};

class StoredPictureBuilderTest : public ::testing::Test {
 protected:
  Built build(TDVDItem item, bool merge = false) const {
    BuildContext context;
    context.OutputFolder = m_dir.path();
    context.Processors = 1;
    context.Merge = merge;
    ThreadDemand demand;
    Built built;
    built.output = buildOutputOptions(item, context, m_lookup, demand);
    built.words = splitOptionWords(built.output.Options);
    return built;
  }

  QTemporaryDir m_dir;
  buildertest::FakeEncoderLookup m_lookup;
};

// The word after the last `name` (the one the tool obeys); empty without one.
QString wordAfter(const QStringList& words, const QString& name) {
  const qsizetype at = words.lastIndexOf(name);
  return at >= 0 && at + 1 < words.size() ? words[at + 1] : QString();
}

// The 640x480 H.264 device profile of the catalogue, on a 1280x720 source.
TDVDItem deviceItem() {
  TDVDItem item = keepEverythingItem();
  item.SourceWidth = 1280, item.SourceHeight = 720, item.SourceAspectText = "1.77777777777778";
  item.SourceVideoCodec = "hevc", item.SourceExtension = "MP4", item.SourcePath = "/in/phone.mp4";
  item.Extension = ".mp4", item.VideoEncoder = "H264", item.AudioEncoder = "AAC";
  item.OutputWidth = 640, item.OutputHeight = 480, item.VideoBitrate = 1000000, item.FrameRate = 25;
  item.AudioBitrate = 128000, item.SampleRate = 44100, item.ChannelCount = 2;
  return item;
}

}  // namespace

// Whatever an upright 8-bit SDR picture states about itself, the words stay
// what they were before the builder knew how pictures are stored.
TEST_F(StoredPictureBuilderTest, AnUprightSdrPictureKeepsItsWords) {
  for (const TDVDItem& base : {keepEverythingItem(), deviceItem()}) {
    const Built unknown = build(base);
    for (const StoredPicture& picture :
         {StoredPicture{0, 8, ""}, StoredPicture{0, 8, "bt709"}, StoredPicture{0, 0, "smpte170m"}}) {
      TDVDItem item = base;
      item.SourcePicture = picture;
      const Built built = build(item);
      EXPECT_EQ(built.output.Options, unknown.output.Options) << picture.Transfer.toStdString();
      EXPECT_TRUE(built.output.SourceFilters.isEmpty());
    }
  }
  EXPECT_TRUE(build(keepEverythingItem()).words.contains("copy")) << "the same container copies";
}

// A source the keep-everything profile would copy is converted instead when
// its picture needs work: turned upright by the worker, written with 8 bits,
// tone-mapped from HDR. The sound is still copied.
TEST_F(StoredPictureBuilderTest, PicturesThatNeedWorkAreConvertedToEightBitSdr) {
  const struct {
    const char* name;
    StoredPicture picture;
    bool eightBitWord;
    const char* toneMapFrom;
  } cases[] = {
      {"turned 90", {90, 8, ""}, false, nullptr},
      {"turned 180", {180, 8, "bt709"}, false, nullptr},
      {"10-bit", {0, 10, ""}, true, nullptr},
      {"10-bit HLG", {0, 10, "arib-std-b67"}, true, "arib-std-b67"},
      {"10-bit PQ, turned", {270, 10, "smpte2084"}, true, "smpte2084"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDVDItem item = keepEverythingItem();
    item.SourcePicture = c.picture;
    const Built built = build(item);
    EXPECT_EQ(wordAfter(built.words, "-c:a"), "copy");
    EXPECT_NE(wordAfter(built.words, "-c:v"), "copy");
    EXPECT_EQ(wordAfter(built.words, "-pix_fmt"), c.eightBitWord ? "yuv420p" : "");
    if (c.toneMapFrom) {
      EXPECT_EQ(built.output.SourceFilters, toneMapChain(c.picture));
      EXPECT_TRUE(built.output.SourceFilters.startsWith(QStringLiteral("zscale=tin=%1:").arg(c.toneMapFrom)));
      EXPECT_TRUE(built.output.SourceFilters.endsWith("format=yuv420p"));
    } else {
      EXPECT_TRUE(built.output.SourceFilters.isEmpty());
    }
  }
}

// For the device profile the 8-bit word follows the codec words and nothing
// else changes; a merged output gets the word but no tone map, since its
// inputs are fitted together.
TEST_F(StoredPictureBuilderTest, TheEightBitWordFollowsTheCodecWords) {
  TDVDItem item = deviceItem();
  const QStringList sdr = build(item).words;
  item.SourcePicture = StoredPicture{0, 10, "smpte2084"};
  const Built hdr = build(item);
  QStringList expected = sdr;
  // The device profile's own 4:2:0 word gives way to the 8-bit word.
  const qsizetype own = expected.lastIndexOf("-pix_fmt");
  if (own >= 0) expected.remove(own, 2);
  const qsizetype codec = expected.indexOf("-c:v");
  ASSERT_GE(codec, 0);
  expected.insert(codec + 2, "-pix_fmt");
  expected.insert(codec + 3, "yuv420p");
  EXPECT_EQ(hdr.words, expected);
  EXPECT_FALSE(hdr.output.SourceFilters.isEmpty());

  const Built merged = build(item, true);
  EXPECT_EQ(wordAfter(merged.words, "-pix_fmt"), "yuv420p");
  EXPECT_TRUE(merged.output.SourceFilters.isEmpty());
}

