// The title reader's decoding of IFO fields, and damaged discs.
#include "dvdplugin/DvdTitleReader.h"

#include "support/DvdFixture.h"
#include "support/SampleDisc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <dvdread/dvd_reader.h>

#include <gtest/gtest.h>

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

// A torn copy of VIDEO_TS.IFO whose last block holds only the first bytes of
// the title table: libdvdread would free the table twice and abort. The
// reader gives no titles instead, and the whole file still reads as before.
TEST(ReaderDiscs, TornTitleTableBlockGivesNoTitlesInsteadOfAborting) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  const QString ifoPath = copy + "/VIDEO_TS/VIDEO_TS.IFO";
  QFile ifo(ifoPath);
  ASSERT_TRUE(ifo.open(QIODevice::ReadOnly));
  const QByteArray field = ifo.read(0xC8).mid(0xC4);
  ifo.close();
  ASSERT_EQ(field.size(), 4);
  const qint64 tableAt = qint64(qFromBigEndian<quint32>(field.constData())) * 2048;
  ASSERT_GT(tableAt, 0);

  auto titleCount = [](const QString& folder) {
    dvd_reader_t* dvd = DVDOpen(QFile::encodeName(folder).constData());
    if (!dvd) return -1;
    const std::vector<TitleEntry> titles = readTitles(dvd);
    DVDClose(dvd);
    return int(titles.size());
  };
  EXPECT_EQ(titleCount(copy), int(dvdfixture::sampleTitles().size()));
  ASSERT_TRUE(QFile::resize(ifoPath, tableAt + 4));
  EXPECT_EQ(titleCount(copy), 0);
}
