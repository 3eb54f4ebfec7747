#include "media/editmedia/EditorFrameSource.h"

#include "sources/TDVDItem.h"
#include "support/TrackMedia.h"

#include <QRect>

#include <cstring>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

enum class Colour { White, Yellow };

bool isColour(const uint8_t* bgr, Colour colour) {
  const bool redAndGreen = bgr[1] >= 220 && bgr[2] >= 220;
  return colour == Colour::White ? redAndGreen && bgr[0] >= 220 : redAndGreen && bgr[0] <= 60;
}

// Pixels inside `area` that are near `colour` in `subtitled` but not in `plain`.
int newPixels(const Frame24& subtitled, const Frame24& plain, const QRect& area, Colour colour = Colour::White) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (isColour(subtitled.pixel(x, y), colour) && !isColour(plain.pixel(x, y), colour)) ++count;
    }
  }
  return count;
}

// The burnt subtitle is in the editor's pictures while it shows, in its own
// place, and gone when it is off: text through libass (SRT, and ASS with its
// styles) and pictures (VobSub) decoded and laid over.
TEST(BurntSubtitle, TheEditorsPicturesCarryTheSubtitleOnlyWhileItShows) {
  struct Case {
    const char* clip;
    int ordinal;
    bool forcedOnly;
    int64_t onMicros, offMicros;
    QRect area;  // where the subtitle lies
    int minimumPixels;
    Colour colour = Colour::White;
  };
  const Case cases[] = {
      // "HELLO WORLD" 0.5-2.5 s, "SECOND LINE" from 3 s, at the bottom.
      {"three-languages.mkv", 0, false, 1000000, 2800000, QRect(0, 160, 320, 80), 40},
      {"three-languages.mkv", 1, false, 2000000, 200000, QRect(0, 160, 320, 80), 40},
      // Yellow at the top by the track's own style, 0.5-1.5 s.
      {"styled-ass.mkv", 0, false, 1000000, 1800000, QRect(0, 0, 320, 60), 100, Colour::Yellow},
      // A white 160 x 32 box at (100, 400), 0.5-1.5 s; a forced one at
      // (400, 400), 2-2.6 s, alone when only forced entries are burnt.
      {"vobsub.mkv", 0, false, 1000000, 1800000, QRect(100, 400, 160, 32), 160 * 32 * 9 / 10},
      {"vobsub.mkv", 0, false, 2200000, 2800000, QRect(400, 400, 160, 32), 160 * 32 * 9 / 10},
      {"vobsub.mkv", 0, true, 2200000, 1000000, QRect(400, 400, 160, 32), 160 * 32 * 9 / 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " track " + std::to_string(c.ordinal) + (c.forcedOnly ? " forced" : "") +
                 " at " + std::to_string(c.onMicros));
    const QString path = trackmedia::clip(QString::fromLatin1(c.clip));
    ASSERT_FALSE(path.isEmpty());
    EditorFrameSource plain, subtitled;
    ASSERT_TRUE(plain.openInput(path));
    ASSERT_TRUE(subtitled.openInput(path));
    ASSERT_TRUE(subtitled.burnSubtitle(c.ordinal, c.forcedOnly)) << subtitled.subtitleError().toStdString();
    ASSERT_TRUE(subtitled.burnsSubtitle());
    for (const int64_t at : {c.onMicros, c.offMicros}) {
      ASSERT_TRUE(plain.showAt(at));
      ASSERT_TRUE(subtitled.showAt(at));
      ASSERT_EQ(plain.workingPositionMicros(), subtitled.workingPositionMicros());
      if (at == c.onMicros) {
        EXPECT_GE(newPixels(subtitled.workingFrame(), plain.workingFrame(), c.area, c.colour), c.minimumPixels);
        // Nothing is drawn outside the rows of the subtitle's place.
        const Frame24& a = subtitled.workingFrame();
        const Frame24& b = plain.workingFrame();
        for (int y = 0; y < a.height(); ++y) {
          if (y >= c.area.top() && y <= c.area.bottom()) continue;
          ASSERT_EQ(std::memcmp(a.row(y), b.row(y), size_t(a.width()) * 3), 0) << y;
        }
      } else {
        EXPECT_EQ(subtitled.workingFrame(), plain.workingFrame());
      }
    }
    // Playback in turn draws it too.
    ASSERT_TRUE(subtitled.showAt(c.offMicros < c.onMicros ? c.offMicros : 0));
    bool seen = false;
    while (!seen && subtitled.decodeNext() && subtitled.positionMicros() <= c.onMicros) {
      subtitled.keepPicture();
      plain.showAt(subtitled.workingPositionMicros());
      seen = newPixels(subtitled.workingFrame(), plain.workingFrame(), c.area, c.colour) >= c.minimumPixels;
    }
    EXPECT_TRUE(seen);
  }
}

// The item's BurnSubtitle opens with the item; a track the file lacks leaves
// the pictures plain with a message, and a file item without one draws none.
TEST(BurntSubtitle, TheItemsTrackOpensWithItAndAMissingTrackIsTold) {
  TDVDItem item;
  item.SourcePath = trackmedia::clip("three-languages.mkv");
  ASSERT_FALSE(item.SourcePath.isEmpty());
  EditorFrameSource source;
  item.BurnSubtitle = 1;
  ASSERT_TRUE(source.open(item, false));
  EXPECT_TRUE(source.burnsSubtitle());
  item.BurnSubtitle = 0;
  ASSERT_TRUE(source.open(item, false));
  EXPECT_FALSE(source.burnsSubtitle());
  item.BurnSubtitle = 7;
  ASSERT_TRUE(source.open(item, false));
  EXPECT_FALSE(source.burnsSubtitle());
  EXPECT_TRUE(source.subtitleError().contains("no subtitle track 7")) << source.subtitleError().toStdString();
  EXPECT_TRUE(source.showAt(1000000));
}

}  // namespace
