/*
 * Checks how an icon name is turned into the words shown on a profile tile: a family, a format and
 * a frame size. The first test feeds hand-written names to tileFactsOf(), including incomplete
 * ones. The second runs the profiles of the project's own catalogue file through it and compares
 * the result with each profile's category, extension, size and name. A new catalogue entry whose
 * icon name disagrees with its data, or repeats a tile of its page, therefore fails here.
 */
#include "profiles/FormatCatalogue.h"
#include "profiles/TileFacts.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace ferrowind;

namespace {

// The parts of a name come as family, container, codec and size, but the format puts the codec
// before the container. A single word has no family and becomes the format in capitals, and an
// empty name gives "?".
TEST(TileFacts, IconNamesSpellFamilyFormatAndFrameSize) {
  const struct {
    const char* icon;
    const char* family;
    const char* format;
    const char* size;
  } cases[] = {
      {"hd_mp4_hevc_4k", "hd", "HEVC MP4", "4K"},
      {"hd_mkv_h264_1080p", "hd", "H.264 MKV", "1080p"},
      {"phone_3gp_mpeg4_176x144", "phone", "MPEG-4 3GP", "176x144"},
      {"video_dvd_mpeg2_pal", "video", "MPEG-2 DVD", "PAL"},
      {"video_wmv_wmv", "video", "WMV", ""},          // the codec named like its container shows once
      {"video_avi_divx", "video", "DivX AVI", ""},
      {"audio_m4a_alac", "audio", "ALAC M4A", ""},
      {"audio_mp3", "audio", "MP3", ""},
      {"web_webm_vp9_720p", "web", "VP9 WEBM", "720p"},
      {"phone_mp4", "phone", "MP4", ""},              // an older name without codec or size
      {"odd", "", "ODD", ""},
      {"", "", "?", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    const TileFacts facts = tileFactsOf(QString::fromLatin1(c.icon));
    EXPECT_EQ(facts.family, QString::fromLatin1(c.family));
    EXPECT_EQ(facts.format, QString::fromLatin1(c.format));
    EXPECT_EQ(facts.frameSize, QString::fromLatin1(c.size));
  }
}

// On every page of the shipped catalogue each tile is told apart by its
// picture alone, and the picture says the profile's own size and container.
TEST(TileFacts, ShippedTilesOfAPageDifferAndTellTheirSizeAndFormat) {
  const CatalogueLoadResult catalogue = loadCatalogue(QStringLiteral(FERROWIND_SOURCE_DIR "/data/format.dat"));
  // Stops here if loading failed, because a loop over no profiles would pass without checking
  // anything.
  ASSERT_TRUE(catalogue.ok) << catalogue.error.toStdString();
  std::map<int, QSet<QString>> shownOnPage;
  for (const TFormat& f : catalogue.profiles) {
    SCOPED_TRACE(f.Name.toStdString() + " " + f.IconName.toStdString());
    const TileFacts facts = tileFactsOf(f.IconName);
    // Format and size form one key per category, so two tiles may share either of them but not
    // both.
    const QString shown = facts.format + QLatin1Char('|') + facts.frameSize;
    EXPECT_FALSE(shownOnPage[f.Category].contains(shown)) << "two tiles of page " << f.Category << " look alike";
    shownOnPage[f.Category].insert(shown);
    // mid(1) drops the dot, so ".mp4" has to match a format that ends in "MP4".
    EXPECT_TRUE(facts.format.endsWith(f.Extension.mid(1).toUpper())) << facts.format.toStdString();
    if (f.Width > 0 && f.Height > 0) {
      const QString pixels = QStringLiteral("%1x%2").arg(f.Width).arg(f.Height);
      const QString lines = f.Height == 2160 ? QStringLiteral("4K") : QStringLiteral("%1p").arg(f.Height);
      // PAL and NTSC give no pixel count to compare with the height, so the profile's name has to
      // contain the same word instead.
      const bool disc = facts.frameSize == "PAL" || facts.frameSize == "NTSC";
      EXPECT_TRUE(facts.frameSize == pixels || facts.frameSize == lines || disc) << facts.frameSize.toStdString();
      if (disc) {
        EXPECT_TRUE(f.Name.contains(facts.frameSize));
      }
    } else {
      EXPECT_TRUE(facts.frameSize.isEmpty()) << facts.frameSize.toStdString();
    }
  }
}

}  // namespace
