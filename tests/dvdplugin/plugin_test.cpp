// The plug-in library on real DVD structures, reached through the loader as
// the program reaches it.
#include "SampleDisc.h"

#include "media/DVDPlugIn.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using ferrowind::DVDPlugIn;

namespace {

// The instance is shared by the tests in this program, and each enumTitles call replaces the
// titles that getTitle answers from. Listing and reading therefore have to stay paired.
DVDPlugIn& loadedPlugIn() {
  static DVDPlugIn plugIn;
  plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data"));
  return plugIn;
}

// resize cuts the tail of the file and keeps the start. It would lengthen a file that is shorter
// than the given size, so the size has to be below the present one.
bool truncateFile(const QString& path, qint64 size) { return QFile::resize(path, size); }

// A copy of the sample disc's folder that a test may damage.
QString copyOfSampleFolder(const dvdfixture::DvdPaths& disc, const QTemporaryDir& dir) {
  // An empty result means that the copy failed, and callers must check for it before damaging
  // anything. The copy lives in the caller's temporary folder and disappears with it.
  const QString copy = dir.path() + "/dvd";
  return dvdfixture::copyTree(disc.folder, copy) ? copy : QString();
}

}  // namespace

TEST(DvdPlugIn, EverySourceKindGivesTheSampleTitles) {
  REQUIRE_SAMPLE_DISC(disc);
  DVDPlugIn& plugIn = loadedPlugIn();
  ASSERT_TRUE(plugIn.isLoaded());
  const std::vector<dvdfixture::TitleSpec> specs = dvdfixture::sampleTitles();
  const QString sources[] = {disc->folder,
                             disc->folder + "/",
                             disc->folder + "/VIDEO_TS",
                             disc->folder + "/VIDEO_TS/",
                             disc->iso,
                             QDir(disc->folder).relativeFilePath(disc->folder)};
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    // The count has to match before the loop, since the loop uses one index for both the plug-in's
    // titles and the specs.
    ASSERT_EQ(plugIn.enumTitles(source), int(specs.size()));
    for (std::size_t i = 0; i < specs.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "title " << i + 1);
      TDVDTitleInfo info;
      ASSERT_TRUE(plugIn.getTitle(int(i), info));
      expectTitleMatches(info, specs[i]);
    }
    TDVDTitleInfo info;
    // Indexes run from 0 to the count minus 1. The first one past the end and a negative one must
    // both be refused.
    EXPECT_FALSE(plugIn.getTitle(int(specs.size()), info));
    EXPECT_FALSE(plugIn.getTitle(-1, info));
  }
}

// lsdvd reads the same IFO fields through libdvdread on its own.
TEST(DvdPlugIn, AgreesWithLsdvd) {
  REQUIRE_SAMPLE_DISC(disc);
  QString xml;
  ASSERT_EQ(testmedia::runProgram("lsdvd", {"-Ox", "-x", disc->folder}, &xml), 0);
  DVDPlugIn& plugIn = loadedPlugIn();
  const int count = plugIn.enumTitles(disc->folder);

  // Parsing starts at the root element, so anything printed ahead of it is ignored.
  QXmlStreamReader reader(xml.mid(xml.indexOf("<lsdvd")));
  int track = -1;
  TDVDTitleInfo info{};
  int audio = 0, subtitle = 0, chapters = 0;
  QString section;
  // Compares the elements counted in a track with the plug-in's counts. A track of -1 means that
  // no number has been read yet, so info holds nothing to compare with.
  auto finishTrack = [&] {
    if (track < 0) return;
    EXPECT_EQ(audio, info.AudioStreamCount) << "track " << track;
    EXPECT_EQ(subtitle, info.SubtitleStreamCount) << "track " << track;
    EXPECT_EQ(chapters, info.ChapterCount) << "track " << track;
  };
  int tracksSeen = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const QString name = reader.name().toString();
      if (name == "track") {
        section = name;
        ++tracksSeen;
      } else if (name == "audio" || name == "subp" || name == "chapter" || name == "cell" || name == "angle") {
        // Remembering the enclosing element keeps equal names apart: the length inside a chapter
        // must not be taken for the length of the title, nor the ix of an audio stream for the
        // track number. Children of chapter, cell and angle match no section below and are passed
        // over.
        section = name;
        if (name == "audio") ++audio;
        if (name == "subp") ++subtitle;
        if (name == "chapter") ++chapters;
      } else if (section == "track" || section == "audio" || section == "subp") {
        // This reads up to and including the closing tag, so the end of an element read here never
        // reaches the branch for end elements.
        const QString value = reader.readElementText();
        if (section == "track" && name == "ix") {
          // lsdvd numbers tracks from 1 and the plug-in from 0, so track 1 is title 0. The number
          // must come ahead of the track's other values, because info is filled here and the
          // counters restart here.
          track = value.toInt();
          audio = subtitle = chapters = 0;
          ASSERT_TRUE(plugIn.getTitle(track - 1, info)) << track;
        } else if (section == "track" && name == "length") {
          EXPECT_NEAR(info.TitleSeconds, value.toDouble(), 0.001) << "track " << track;
        } else if (section == "track" && name == "width") {
          EXPECT_EQ(info.VideoWidth, value.toInt());
        } else if (section == "track" && name == "height") {
          EXPECT_EQ(info.VideoHeight, value.toInt());
        } else if (section == "track" && name == "aspect") {
          EXPECT_EQ(info.AspectCode, value == "16/9" ? 1 : 0) << value.toStdString();
        } else if (section == "audio" && name == "streamid") {
          // The stream id is written in hexadecimal: 0x80 becomes 128. The counter was raised when
          // the audio element opened, so audio - 1 is the index of the stream being read.
          EXPECT_EQ(info.AudioStreams[audio - 1].StreamId, value.toInt(nullptr, 16));
        } else if (section == "audio" && name == "channels") {
          EXPECT_EQ(info.AudioStreams[audio - 1].Channels, value.toInt());
        } else if (section == "audio" && name == "langcode") {
          EXPECT_EQ(languageOf(info.AudioStreams[audio - 1].Language), value == "xx" ? "???" : value);
        } else if (section == "subp" && name == "streamid") {
          EXPECT_EQ(info.SubtitleStreams[subtitle - 1].StreamId, value.toInt(nullptr, 16));
        } else if (section == "subp" && name == "langcode") {
          EXPECT_EQ(languageOf(info.SubtitleStreams[subtitle - 1].Language), value == "xx" ? "???" : value);
        }
      }
    } else if (reader.isEndElement()) {
      const QString name = reader.name().toString();
      if (name == "track") {
        finishTrack();
        track = -1;
        section.clear();
      } else if (name == "audio" || name == "subp" || name == "chapter" || name == "cell" || name == "angle") {
        // Leaving a nested element makes the track the enclosing one again, so track values that
        // follow it are still read.
        section = "track";
      }
    }
  }
  // The loop also ends on a parse error. Without this check, XML that breaks off early would go
  // unnoticed as long as the part before it agreed.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  // Catches a title known to only one of the two, which the comparisons inside a track can't show.
  EXPECT_EQ(tracksSeen, count);
}

TEST(DvdPlugIn, NoDvdThereGivesNoTitlesAndForgetsTheLastDisc) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  QDir().mkpath(dir.path() + "/plain/sub");
  testmedia::writeFile(dir.path() + "/plain/readme.txt", "hello\n");
  QDir().mkpath(dir.path() + "/emptyvideots/VIDEO_TS");
  // 5000 bytes fill two DVD sectors of 2048 bytes and part of a third, without any disc structure
  // in them. The next two files are shorter than a single sector.
  testmedia::writeFile(dir.path() + "/notaniso.iso", QByteArray(5000, 'x'));
  testmedia::writeFile(dir.path() + "/tiny.iso", "ab");
  testmedia::writeFile(dir.path() + "/empty.iso", "");
  const QString sources[] = {dir.path() + "/plain",       dir.path() + "/emptyvideots", dir.path() + "/missing",
                             dir.path() + "/missing.iso", dir.path() + "/notaniso.iso", dir.path() + "/tiny.iso",
                             dir.path() + "/empty.iso",   QString()};
  DVDPlugIn& plugIn = loadedPlugIn();
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    // The sample disc is listed again before each bad source. Title 0 exists at that moment, so
    // its refusal below proves that the old list was dropped.
    ASSERT_EQ(plugIn.enumTitles(disc->folder), 3);
    // Zero and negative results both count as no titles, so callers must test for less than 1 and
    // not for equality with 0.
    EXPECT_LT(plugIn.enumTitles(source), 1);
    TDVDTitleInfo info;
    EXPECT_FALSE(plugIn.getTitle(0, info));
  }
}

TEST(DvdPlugIn, DamagedTitleTable) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = copyOfSampleFolder(*disc, dir);
  ASSERT_FALSE(copy.isEmpty());
  DVDPlugIn& plugIn = loadedPlugIn();
  // The backup copy stands in for a damaged VIDEO_TS.IFO.
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VIDEO_TS.IFO", 100));
  EXPECT_EQ(plugIn.enumTitles(copy), 3);
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VIDEO_TS.BUP", 100));
  EXPECT_LT(plugIn.enumTitles(copy), 1);
  // At 100 bytes the files still hold the start of a header. At zero bytes there is nothing to
  // read at all, which is a separate case.
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VIDEO_TS.IFO", 0));
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VIDEO_TS.BUP", 0));
  EXPECT_LT(plugIn.enumTitles(copy), 1);
}

TEST(DvdPlugIn, DamagedTitleSetLosesOnlyItsTitle) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = copyOfSampleFolder(*disc, dir);
  ASSERT_FALSE(copy.isEmpty());
  // Both the file and its backup are cut, as the backup would otherwise stand in and hide the
  // damage.
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VTS_02_0.IFO", 300));
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VTS_02_0.BUP", 300));
  DVDPlugIn& plugIn = loadedPlugIn();
  // The count stays at 3, so a listed title may still be unreadable. Callers must check the result
  // of getTitle for each index, and the titles after the damaged one keep their numbers.
  ASSERT_EQ(plugIn.enumTitles(copy), 3);
  const std::vector<dvdfixture::TitleSpec> specs = dvdfixture::sampleTitles();
  TDVDTitleInfo info;
  ASSERT_TRUE(plugIn.getTitle(0, info));
  expectTitleMatches(info, specs[0]);
  EXPECT_FALSE(plugIn.getTitle(1, info));
  ASSERT_TRUE(plugIn.getTitle(2, info));
  expectTitleMatches(info, specs[2]);
}

// Random byte damage in the IFO files (and their backups, so that the
// backup cannot hide it) must never crash and never yield counts beyond the
// record's tables.
TEST(DvdPlugIn, RandomlyDamagedIfoFilesNeverCrash) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = copyOfSampleFolder(*disc, dir);
  ASSERT_FALSE(copy.isEmpty());
  const QStringList names{"VIDEO_TS", "VTS_01_0", "VTS_02_0"};
  QMap<QString, QByteArray> originals;
  for (const QString& name : names) {
    QFile file(copy + "/VIDEO_TS/" + name + ".IFO");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The undamaged bytes are kept so that each round starts from them. Otherwise the damage would
    // pile up and later rounds would test little but ruined headers.
    originals[name] = file.readAll();
  }
  DVDPlugIn& plugIn = loadedPlugIn();
  // The fixed seed gives each run the same sequence, so a failing round can be repeated with the
  // same bytes.
  QRandomGenerator random(20240601);
  for (int round = 0; round < 300; ++round) {
    for (const QString& name : names) {
      QByteArray bytes = originals[name];
      // bounded(8) gives 0 to 7, so each file gets between 1 and 8 changes per round.
      const int changes = 1 + int(random.bounded(8));
      for (int c = 0; c < changes; ++c) bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
      testmedia::writeFile(copy + "/VIDEO_TS/" + name + ".IFO", bytes);
      testmedia::writeFile(copy + "/VIDEO_TS/" + name + ".BUP", bytes);
    }
    const int count = plugIn.enumTitles(copy);
    for (int i = 0; i < count; ++i) {
      TDVDTitleInfo info;
      // Refusing a damaged title is a valid outcome. The checks below apply only to records that
      // the plug-in hands out.
      if (!plugIn.getTitle(i, info)) continue;
      SCOPED_TRACE(testing::Message() << "round " << round << " title " << i);
      EXPECT_GE(info.AudioStreamCount, 0);
      // The counts are used as limits when walking fixed tables, so a larger one would lead a
      // reader past their end.
      EXPECT_LE(info.AudioStreamCount, DVD_MAX_AUDIO_STREAMS);
      EXPECT_GE(info.SubtitleStreamCount, 0);
      EXPECT_LE(info.SubtitleStreamCount, DVD_MAX_SUBTITLE_STREAMS);
      EXPECT_GE(info.ChapterCount, 1);
      EXPECT_GE(info.TitleSeconds, 0);
      // The whole tables are checked, including entries beyond the count. The zero at index 63
      // limits the text to 63 characters, whatever the damaged bytes held.
      for (const TDVDAudioStream& s : info.AudioStreams) EXPECT_EQ(s.Language[63], 0);
      for (const TDVDSubtitleStream& s : info.SubtitleStreams) EXPECT_EQ(s.Language[63], 0);
    }
  }
}
