/*
 * Checks the rules that turn a captured frame into a named snapshot, using fixed values and
 * writing no files. An aspect code becomes a text, the text yields a ratio, and the ratio sets the
 * width to which the frame is resampled. The naming rules are separate: they build a default name
 * from a time stamp, set the extension for the chosen type and read the type back from a name.
 */
#include "playback/SnapshotRules.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace ferrowind;

// The first argument tells titles from files. Codes just outside 0 and 1 fall back to "Unknown",
// and a file gets that text whatever its code.
TEST(SnapshotAspect, TitlesNameTheirAspectAndFilesAreUnknown) {
  EXPECT_EQ(snapshotAspectText(true, 0), "TV(4:3)");
  EXPECT_EQ(snapshotAspectText(true, 1), "HDTV(16:9)");
  EXPECT_EQ(snapshotAspectText(true, 2), "Unknown");
  EXPECT_EQ(snapshotAspectText(true, -1), "Unknown");
  EXPECT_EQ(snapshotAspectText(false, 0), "Unknown");
  EXPECT_EQ(snapshotAspectText(false, 1), "Unknown");
}

TEST(SnapshotAspect, RatioComesFromTheTextBetweenTheBrackets) {
  EXPECT_DOUBLE_EQ(*aspectRatioOfText("HDTV(16:9)"), 16.0 / 9.0);
  EXPECT_DOUBLE_EQ(*aspectRatioOfText("TV(4:3)"), 4.0 / 3.0);
  // A ratio needs both brackets and exactly two positive numbers. The zero divisor is refused, so
  // no caller receives an infinite ratio.
  for (const char* text : {"Unknown", "", "TV", "TV(4:3", "TV(4)", "TV(4:0)", "TV(a:b)", "TV(-4:3)", "TV(4:3:2)"}) {
    EXPECT_FALSE(aspectRatioOfText(text).has_value()) << text;
  }
}

// Rounding comes first, then an odd result drops by one. Going straight to the nearest even number
// would turn 853.33 into 854 instead of 852.
TEST(SnapshotAspect, WidthIsTheRoundedHeightTimesTheRatioMadeEven) {
  EXPECT_EQ(correctedSnapshotWidth(576, 16.0 / 9.0), 1024);
  EXPECT_EQ(correctedSnapshotWidth(576, 4.0 / 3.0), 768);
  EXPECT_EQ(correctedSnapshotWidth(480, 16.0 / 9.0), 852);  // 853.33 -> 853 -> 852
  EXPECT_EQ(correctedSnapshotWidth(575, 4.0 / 3.0), 766);   // 766.67 -> 767 -> 766
  EXPECT_EQ(correctedSnapshotWidth(0, 4.0 / 3.0), 0);
}

TEST(SnapshotAspect, CorrectionResamplesTitlesAndKeepsFiles) {
  Frame24 frame(720, 576);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      uint8_t* p = frame.pixel(x, y);
      p[0] = x < 360 ? 255 : 0;  // blue left half, red right half
      p[2] = x < 360 ? 0 : 255;
    }
  }
  // The seam at column 360 of 720 moves to 512 of 1024. Columns 500 and 524 lie 12 to either side,
  // clear of any blending at the edge.
  const Frame24 wide = aspectCorrectedSnapshot(frame, "HDTV(16:9)");
  EXPECT_EQ(wide.width(), 1024);
  EXPECT_EQ(wide.height(), 576);
  // The picture is stretched, not cropped or padded: the halves meet in the middle.
  EXPECT_EQ(wide.pixel(500, 300)[0], 255);
  EXPECT_EQ(wide.pixel(524, 300)[2], 255);
  EXPECT_EQ(wide.pixel(1023, 575)[2], 255);
  const Frame24 tv = aspectCorrectedSnapshot(frame, "TV(4:3)");
  EXPECT_EQ(tv.width(), 768);
  EXPECT_EQ(tv.height(), 576);
  // Without a ratio the frame comes back unchanged, and an empty frame stays empty even when a
  // ratio is known.
  EXPECT_TRUE(aspectCorrectedSnapshot(frame, "Unknown") == frame);
  EXPECT_TRUE(aspectCorrectedSnapshot(Frame24(), "HDTV(16:9)").isEmpty());
}

TEST(SnapshotNames, DefaultNameIsTitleNumberAndTheLocalTimeStamp) {
  const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 4));
  // The time is written with dots, which is why the extension rule must not treat the text after
  // the stamp's last dot as a suffix.
  EXPECT_EQ(snapshotStamp(at), "(2026-03-07 09.05.04)");
  EXPECT_EQ(defaultSnapshotName(3, snapshotStamp(at)), "Title3(2026-03-07 09.05.04)");
}

// Only a last suffix that looks like an extension is replaced, so a.b.c becomes a.b.jpg. Dots in
// folder names, the number in "10.30" and a trailing dot are kept, and the new extension is
// appended.
TEST(SnapshotNames, ChosenTypeSetsTheExtensionOfTheFileNameOnly) {
  struct Case {
    const char* name;
    SnapshotType type;
    const char* expected;
  };
  const Case cases[] = {
      {"/pics/Title1(2026-03-07 09.05.04)", SnapshotType::Jpeg, "/pics/Title1(2026-03-07 09.05.04).jpg"},
      {"/pics/shot.png", SnapshotType::Jpeg, "/pics/shot.jpg"},
      {"/pics/shot.png", SnapshotType::Bmp, "/pics/shot.bmp"},
      {"/pics/shot.JPG", SnapshotType::Bmp, "/pics/shot.bmp"},
      {"/pics.d/shot", SnapshotType::Bmp, "/pics.d/shot.bmp"},
      {"/pics/a.b.c", SnapshotType::Jpeg, "/pics/a.b.jpg"},
      // The stamp's dots are not an extension: its seconds stay.
      {"/pics/Title2(2026-03-07 09.05.04)", SnapshotType::Bmp, "/pics/Title2(2026-03-07 09.05.04).bmp"},
      {"/pics/clip 10.30", SnapshotType::Jpeg, "/pics/clip 10.30.jpg"},
      {"/pics/trailing.", SnapshotType::Jpeg, "/pics/trailing..jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(withSnapshotExtension(c.name, c.type), c.expected) << c.name;
  // Only a file name ending in .bmp, in either case, counts as a bitmap. Everything else here
  // falls back to JPEG, including a folder called x.bmp.
  EXPECT_EQ(savedTypeOfName("/x/a.bmp"), SnapshotType::Bmp);
  EXPECT_EQ(savedTypeOfName("/x/a.BmP"), SnapshotType::Bmp);
  EXPECT_EQ(savedTypeOfName("/x/a.jpg"), SnapshotType::Jpeg);
  EXPECT_EQ(savedTypeOfName("/x.bmp/a"), SnapshotType::Jpeg);
  EXPECT_EQ(savedTypeOfName("/x/a.bmp(1)"), SnapshotType::Jpeg);
}

TEST(SnapshotNames, DialogTypes) {
  EXPECT_EQ(snapshotFileFilter(), "JPEG Image File (*.jpg);;Bitmaps (*.bmp)");
  // Each type must survive the trip through its filter text, since that text is what identifies
  // the choice.
  EXPECT_EQ(snapshotTypeOfFilter(snapshotFilterOf(SnapshotType::Jpeg)), SnapshotType::Jpeg);
  EXPECT_EQ(snapshotTypeOfFilter(snapshotFilterOf(SnapshotType::Bmp)), SnapshotType::Bmp);
}
