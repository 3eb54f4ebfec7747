#include "media/editmedia/EditorFrameSource.h"

#include "media/dvdload/DvdTitleLoader.h"
#include "media/dvd/DVDPlugIn.h"
#include "sources/TDVDItem.h"
#include "support/PlayerMedia.h"
#include "support/SampleDisc.h"

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

TEST(EditorFrameSource, ShowsTheFirstFrameAtOrAfterEachPosition) {
  EditorFrameSource source;
  ASSERT_TRUE(source.openInput(playermedia::clip("clip4s.mp4")));
  // 25 frames a second, key frames a second apart.
  struct Target {
    int64_t micros, shown;
  };
  const Target targets[] = {{0, 0}, {200000, 200000}, {1960000, 1960000}, {970000, 1000000}, {3000000, 3000000},
                            {10000, 40000}, {2500000, 2520000}};
  for (const Target& t : targets) {
    ASSERT_TRUE(source.showAt(t.micros)) << t.micros;
    EXPECT_EQ(source.positionMicros(), t.shown) << t.micros;
    EXPECT_FALSE(source.landedLate(t.micros)) << t.micros;
    EXPECT_EQ(source.workingFrame().width(), 320);
    EXPECT_EQ(source.workingFrame().height(), 240);
  }
  // The working frame is the picture decoded last, as BGR.
  ASSERT_TRUE(source.showAt(0));
  const Frame24 first = source.workingFrame();
  ASSERT_TRUE(source.decodeNext());
  source.keepPicture();
  EXPECT_NE(source.workingFrame(), first);
}

TEST(EditorFrameSource, SourcesWithoutPicturesAreNotUsable) {
  EditorFrameSource source;
  EXPECT_FALSE(source.openInput(playermedia::clip("garbage.mp4")));
  EXPECT_FALSE(source.usable());
  EXPECT_TRUE(source.atEnd());  // nothing open: a tick stops instead of waiting
  TDVDItem missing;
  missing.SourcePath = QStringLiteral("/nonexistent/clip.mp4");
  EXPECT_FALSE(source.open(missing, false));
}

// A DVD title opens through its "opendvd:" input; positions near its start,
// where the program stream's seek lands a group of pictures late, are
// reached by reading from the start.
TEST(EditorFrameSource, DvdTitlesOpenWithTheChapterRetryAndSeekExactly) {
  REQUIRE_SAMPLE_DISC(disc);
  DVDPlugIn plugIn;
  ASSERT_TRUE(plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data")));
  const int count = plugIn.enumTitles(disc->folder);
  ASSERT_EQ(count, 3);
  DvdLoadSetup setup;
  setup.source = disc->folder;
  DvdLoadResult loaded = loadDvdTitles(describeTitles(plugIn, count), setup, DvdLoadHooks{});
  ASSERT_EQ(loaded.items.size(), 3u);
  EditorFrameSource source;
  ASSERT_TRUE(source.open(*loaded.items[1], true));
  ASSERT_TRUE(source.title());
  EXPECT_EQ(source.title()->title, 2);
  EXPECT_EQ(source.title()->fromChapter, 1);
  for (const int64_t target : {int64_t(200000), int64_t(1200000), int64_t(40000), int64_t(0)}) {
    ASSERT_TRUE(source.showAt(target)) << target;
    EXPECT_EQ(source.positionMicros(), target);
  }
  EXPECT_EQ(source.workingFrame().width(), 720);
}

}  // namespace
