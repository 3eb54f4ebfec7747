// The title reader's decoding of IFO fields, and damaged discs.
#include "dvdplugin/DvdTitleReader.h"

#include "support/DvdFixture.h"
#include "support/SampleDisc.h"
#include "support/TestMedia.h"

#include <QFile>
#include <QTemporaryDir>

#include <dvdread/dvd_reader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace ferrowind::dvddec;

TEST(ReaderFields, PlaybackTimeIsBcdWithTheFrameRateInTheFrameByte) {
  struct Case {
    uint8_t hour, minute, second, frame;
    double seconds;
  };
  const Case cases[] = {
      {0x00, 0x00, 0x04, 0x40, 4.0},                    // 25 fps, no frames
      {0x01, 0x02, 0x03, 0x40 | 0x12, 3723 + 12 / 25.0},  // 12 frames at 25 fps
      {0x00, 0x59, 0x59, 0xC0 | 0x29, 3599 + 29 / 30.0},  // 29 frames at 30 fps
      {0x10, 0x00, 0x00, 0x00 | 0x05, 36000.0},         // no rate: frames not counted
      {0x00, 0x1A, 0x00, 0x40, 0.0},                    // not BCD: damaged
      {0x00, 0x00, 0x00, 0x40 | 0x3F, 0.0},             // frame digit above 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.hour) << ":" << int(c.minute) << ":" << int(c.second)
                                    << "." << int(c.frame));
    EXPECT_DOUBLE_EQ(playbackSeconds(c.hour, c.minute, c.second, c.frame), c.seconds);
  }
}

TEST(ReaderFields, AudioStreamIdFollowsTheFormatRange) {
  struct Case {
    int format, n, id;
  };
  const Case cases[] = {{0, 0, 0x80}, {0, 7, 0x87}, {2, 0, 0xC0}, {3, 1, 0xC1},
                        {4, 2, 0xA2}, {6, 0, 0x88}, {6, 3, 0x8B}};
  for (const Case& c : cases) EXPECT_EQ(audioStreamId(c.format, c.n), c.id) << c.format << "/" << c.n;
}

TEST(ReaderFields, LanguageIsTwoLowerCaseLettersOrUnknown) {
  EXPECT_EQ(languageText(1, ('e' << 8) | 'n'), "en");
  EXPECT_EQ(languageText(1, ('D' << 8) | 'E'), "de");
  EXPECT_EQ(languageText(0, ('e' << 8) | 'n'), "???");  // type says no language
  EXPECT_EQ(languageText(1, 0), "???");
  EXPECT_EQ(languageText(1, ('x' << 8) | '1'), "???");
  EXPECT_EQ(languageText(1, (0xFF << 8) | 'a'), "???");
}

TEST(ReaderFields, PaletteEntriesTurnFromVideoRangeYCrCbIntoRgb) {
  const struct {
    uint32_t yCrCb, rgb;
  } cases[] = {{0x108080, 0x000000}, {0xEB8080, 0xFFFFFF}, {0xD19211, 0xFDFD01}, {0x51F05A, 0xFF0000}};
  for (const auto& c : cases) {
    const uint32_t rgb = paletteRgb(c.yCrCb);
    SCOPED_TRACE(testing::Message() << std::hex << c.yCrCb << " -> " << rgb);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(int((rgb >> shift) & 0xff), int((c.rgb >> shift) & 0xff), 3);
  }
}

// Titles by the cells they play: copies point at the lowest title, a play all
// lists its episodes, and neither a repeat nor a part of an episode counts.
TEST(ReaderFields, TitlesRelateByTheCellsTheyPlay) {
  const CellRun a{1, 0, 9}, b{1, 10, 19}, c{1, 20, 29}, d{2, 0, 9}, half{1, 0, 4};
  struct Case {
    const char* what;
    std::vector<std::vector<CellRun>> titles;
    std::vector<int> duplicateOf;
    std::vector<std::vector<int>> plays;
  };
  const Case cases[] = {
      {"play all over three", {{a}, {b}, {c}, {a, b, c}}, {0, 0, 0, 0}, {{}, {}, {}, {1, 2, 3}}},
      {"copy of an episode", {{a}, {b}, {a, b}, {b}}, {0, 0, 0, 2}, {{}, {}, {1, 2}, {}}},
      {"repeated cells", {{a}, {b}, {b, a, a}}, {0, 0, 0}, {{}, {}, {}}},
      {"same blocks, other title set", {{a}, {d}}, {0, 0}, {{}, {}}},
      {"an unreadable title relates to none", {{}, {}, {a}}, {0, 0, 0}, {{}, {}, {}}},
      {"cells left over", {{a}, {b}, {a, b, c}}, {0, 0, 0}, {{}, {}, {}}},
      {"the longest episode wins", {{half}, {a}, {b}, {a, b}}, {0, 0, 0, 0}, {{}, {}, {}, {2, 3}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<TitleRelation> relations = relateTitles(k.titles);
    ASSERT_EQ(relations.size(), k.titles.size());
    for (size_t i = 0; i < relations.size(); ++i) {
      EXPECT_EQ(relations[i].duplicateOf, k.duplicateOf[i]) << "title " << i + 1;
      EXPECT_EQ(relations[i].plays, k.plays[i]) << "title " << i + 1;
    }
  }
}

namespace {

quint32 bigEndianAt(const QByteArray& bytes, qint64 at, int size) {
  quint32 value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | quint8(bytes[at + i]);
  return value;
}

std::vector<TitleEntry> titlesOf(const QString& folder, std::vector<TitleEntry> (*read)(dvd_reader_s*)) {
  dvd_reader_t* dvd = DVDOpen(QFile::encodeName(folder).constData());
  if (!dvd) return {};
  std::vector<TitleEntry> titles = read(dvd);
  DVDClose(dvd);
  return titles;
}

bool sameEntries(const std::vector<TitleEntry>& a, const std::vector<TitleEntry>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const TitleEntry& x, const TitleEntry& y) {
           return x.valid == y.valid && std::memcmp(&x.info, &y.info, sizeof x.info) == 0;
         });
}

}  // namespace

// The child process hands back exactly what readTitles reads in place.
TEST(ReaderDiscs, TitlesReadApartEqualTitlesReadInPlace) {
  REQUIRE_SAMPLE_DISC(disc);
  const std::vector<TitleEntry> inPlace = titlesOf(disc->folder, &readTitles);
  ASSERT_EQ(inPlace.size(), dvdfixture::sampleTitles().size());
  EXPECT_TRUE(sameEntries(titlesOf(disc->folder, &readTitlesApart), inPlace));
}

// Damage on which libdvdread frees memory twice (the process aborts when it
// reads in place): the reader gives no titles, and the test lives on. The
// backup copies stay intact; the library reads VIDEO_TS.IFO first.
TEST(ReaderDiscs, IfoDamageThatAbortsTheLibraryCostsOnlyTheTitles) {
  REQUIRE_SAMPLE_DISC(disc);
  QFile original(disc->folder + "/VIDEO_TS/VIDEO_TS.IFO");
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray ifo = original.readAll();
  const qint64 titleTableAt = qint64(bigEndianAt(ifo, 0xC4, 4)) * 2048;
  const qint64 firstPlayPgcAt = bigEndianAt(ifo, 0x84, 4);
  const qint64 commandTableAt = firstPlayPgcAt + bigEndianAt(ifo, firstPlayPgcAt + 0xE4, 2);
  ASSERT_GT(titleTableAt, 0);
  ASSERT_GT(commandTableAt, firstPlayPgcAt);
  ASSERT_LT(commandTableAt + 8, ifo.size());

  const struct {
    const char* damage;
    QByteArray bytes;
  } cases[] = {
      // A torn copy: the last block holds only the start of the title table.
      {"title table cut short", ifo.left(titleTableAt + 4)},
      // The first-play program chain claims 65535 commands before its cells.
      {"command table past the end",
       QByteArray(ifo).replace(commandTableAt, 2, QByteArray::fromHex("ffff"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    QTemporaryDir dir;
    const QString copy = dir.path() + "/dvd";
    ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
    ASSERT_TRUE(testmedia::writeFile(copy + "/VIDEO_TS/VIDEO_TS.IFO", c.bytes));
    EXPECT_TRUE(titlesOf(copy, &readTitlesApart).empty());
  }
}

namespace {

std::vector<int> playsOf(const TDVDTitleInfo& info) {
  return std::vector<int>(info.PlaysTitles, info.PlaysTitles + info.PlaysTitleCount);
}

}  // namespace

// What the complex disc's program chains say, title by title.
TEST(ReaderDiscs, TheComplexDiscIsReadAsItsChainsPlayIt) {
  REQUIRE_COMPLEX_DISC(disc);
  const std::vector<TitleEntry> titles = titlesOf(disc->folder, &readTitlesApart);
  ASSERT_EQ(titles.size(), 10u);
  for (const TitleEntry& title : titles) EXPECT_TRUE(title.valid);

  // Only the streams each chain marks available, though the set declares more.
  const TDVDTitleInfo& main = titles[0].info;
  EXPECT_EQ(main.ChapterCount, 12);
  EXPECT_EQ(main.AudioStreamCount, 2);
  ASSERT_EQ(main.SubtitleStreamCount, 2);
  EXPECT_EQ(main.SubtitleStreams[1].StreamId, 0x21);
  const TDVDTitleInfo& extra = titles[1].info;
  EXPECT_EQ(extra.SubtitleStreamCount, 0);
  // dvdauthor marks every sound of the set available, though the title's
  // video files carry "en" alone: the conversion finds "de" absent.
  EXPECT_EQ(extra.AudioStreamCount, 2);

  // The subpicture's yellow is in the title's palette.
  ASSERT_TRUE(main.PaletteKnown);
  const bool yellow = std::any_of(main.Palette, main.Palette + DVD_PALETTE_SIZE, [](uint32_t rgb) {
    return (rgb >> 16 & 0xff) > 200 && (rgb >> 8 & 0xff) > 200 && (rgb & 0xff) < 60;
  });
  EXPECT_TRUE(yellow);

  // dvdauthor starts a chapter at a group of pictures (12 pictures, 480 ms).
  for (int c = 0; c < 12; ++c) EXPECT_NEAR(main.ChapterStartMillis[c], 1000 * c, 480) << "chapter " << c + 1;
  EXPECT_EQ(main.AngleCount, 1);
  EXPECT_EQ(titles[9].info.AngleCount, 2);
  EXPECT_EQ(main.TitleSet, 1);
  EXPECT_EQ(titles[2].info.TitleSet, 2);

  EXPECT_EQ(playsOf(titles[5].info), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(titles[6].info.DuplicateOf, 4);
  for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9}) {
    EXPECT_EQ(titles[size_t(i)].info.DuplicateOf, 0) << "title " << i + 1;
    if (i != 5) {
      EXPECT_EQ(titles[size_t(i)].info.PlaysTitleCount, 0) << "title " << i + 1;
    }
  }
  // The play all plays the blocks of its episodes; the repeat plays its first
  // cell twice and its second not at all.
  EXPECT_EQ(titles[5].info.PlayedBlocks,
            titles[2].info.PlayedBlocks + titles[3].info.PlayedBlocks + titles[4].info.PlayedBlocks);
  EXPECT_GT(titles[7].info.PlayedBlocks, 0);
  EXPECT_NEAR(titles[7].info.ChapterStartMillis[2], 2000, 80);
}
