// What the option builder writes for pictures stored turned, deeper than 8
// bits or in HDR, with the fake look-up answering the encoder questions as this FFmpeg does.
#include "conversion/StoredPictureWork.h"
#include "conversion/OutputWords.h"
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
    built.words = outputWords(built.output);
    return built;
  }

  QTemporaryDir m_dir;
  buildertest::FakeEncoderLookup m_lookup;
};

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
      EXPECT_EQ(built.words, unknown.words) << picture.Transfer.toStdString();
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
    EXPECT_EQ(built.output.Audio.codec, "copy");
    EXPECT_NE(built.output.Video.codec, "copy");
    EXPECT_EQ(built.output.Video.pixelFormat, c.eightBitWord ? "yuv420p" : "");
    if (c.toneMapFrom) {
      EXPECT_EQ(built.output.SourceFilters, toneMapChain(c.picture));
      EXPECT_TRUE(built.output.SourceFilters.startsWith(QStringLiteral("zscale=tin=%1:").arg(c.toneMapFrom)));
      EXPECT_TRUE(built.output.SourceFilters.endsWith("format=yuv420p"));
    } else {
      EXPECT_TRUE(built.output.SourceFilters.isEmpty());
    }
  }
}

// For the device profile the 8-bit form is the profile's own 4:2:0 one, and
// nothing else changes but the tone map; a merged output gets the 8-bit form
// but no tone map, since its inputs are fitted together.
TEST_F(StoredPictureBuilderTest, TheEightBitFormLeavesTheOtherWordsAlone) {
  TDVDItem item = deviceItem();
  const QStringList sdr = build(item).words;
  ASSERT_TRUE(sdr.contains("-pix_fmt"));
  item.SourcePicture = StoredPicture{0, 10, "smpte2084"};
  const Built hdr = build(item);
  EXPECT_EQ(hdr.words, sdr);
  EXPECT_EQ(hdr.output.Video.pixelFormat, "yuv420p");
  EXPECT_FALSE(hdr.output.SourceFilters.isEmpty());

  const Built merged = build(item, true);
  EXPECT_EQ(merged.output.Video.pixelFormat, "yuv420p");
  EXPECT_TRUE(merged.output.SourceFilters.isEmpty());
}

