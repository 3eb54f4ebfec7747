// The plug-in library on real DVD structures, reached through the loader as
// the program reaches it.
#include "support/SampleDisc.h"

#include "media/dvd/DVDPlugIn.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using ferrowind::DVDPlugIn;

namespace {

// Compares what the plug-in reports with the sample disc's specification, with lsdvd's output and
// with IFO files changed on purpose. The tests here share one static loader object, whose repeated
// load does nothing once it has succeeded, so the title list of the last enumTitles call carries
// over from test to test. Therefore a test calls enumTitles for its own source before it asks
// getTitle for a zero-based title. Tests that do damage work on a temporary copy, and where the
// damage must count they change the IFO and its BUP alike, because the backup is read when the IFO
// is bad.
DVDPlugIn& loadedPlugIn() {
  static DVDPlugIn plugIn;
  plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data"));
  return plugIn;
}

// One element with its text and child elements. The text pieces between child elements are joined
// in value, including line breaks and indentation.
struct XmlNode {
  QString name;
  QString value;
  std::vector<XmlNode> children;

  // The pointers lead into this node's children, so they hold while the tree lives and is not
  // changed.
  std::vector<const XmlNode*> childrenNamed(const QString& childName) const {
    std::vector<const XmlNode*> found;
    for (const XmlNode& child : children)
      if (child.name == childName) found.push_back(&child);
    return found;
  }
  QString text(const QString& childName) const {
    const auto found = childrenNamed(childName);
    return found.empty() ? QString() : found.front()->value.trimmed();
  }
};

// Reads the elements below the reader's position into a tree.
XmlNode readXmlTree(QXmlStreamReader& reader, const QString& name = {}) {
  // Each nested call reads up to its own end tag and returns, which leaves the reader just behind
  // that element for the caller. The outermost call has no name and runs to the end of the
  // document. A parse error also makes atEnd true, so the caller must check hasError before using
  // the tree.
  XmlNode node{name, {}, {}};
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) node.children.push_back(readXmlTree(reader, reader.name().toString()));
    else if (reader.isCharacters()) node.value += reader.text();
    else if (reader.isEndElement()) break;
  }
  return node;
}

bool truncateFile(const QString& path, qint64 size) { return QFile::resize(path, size); }

// A copy of the sample disc's folder that a test may damage.
QString copyOfSampleFolder(const dvdfixture::DvdPaths& disc, const QTemporaryDir& dir) {
  // An empty result means the copy failed, so callers assert on it before they damage anything.
  // The copy vanishes with the caller's QTemporaryDir.
  const QString copy = dir.path() + "/dvd";
  return dvdfixture::copyTree(disc.folder, copy) ? copy : QString();
}

}  // namespace

TEST(DvdPlugIn, EverySourceKindGivesTheSampleTitles) {
  REQUIRE_SAMPLE_DISC(disc);
  DVDPlugIn& plugIn = loadedPlugIn();
  ASSERT_TRUE(plugIn.isLoaded());
  const std::vector<dvdfixture::TitleSpec> specs = dvdfixture::sampleTitles();
  // The same disc as folder, VIDEO_TS folder and image, with and without a trailing slash, and as
  // a path relative to the working directory.
  const QString sources[] = {disc->folder,
                             disc->folder + "/",
                             disc->folder + "/VIDEO_TS",
                             disc->folder + "/VIDEO_TS/",
                             disc->iso,
                             QDir::current().relativeFilePath(disc->folder)};
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    ASSERT_EQ(plugIn.enumTitles(source), int(specs.size()));
    for (std::size_t i = 0; i < specs.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "title " << i + 1);
      TDVDTitleInfo info;
      ASSERT_TRUE(plugIn.getTitle(int(i), info));
      expectTitleMatches(info, specs[i]);
    }
    TDVDTitleInfo info;
    // Valid indexes run from 0 to the count less one, so with three titles both 3 and -1 are
    // refused.
    EXPECT_FALSE(plugIn.getTitle(int(specs.size()), info));
    EXPECT_FALSE(plugIn.getTitle(-1, info));
  }
}

// lsdvd reads the same IFO fields through libdvdread on its own.
TEST(DvdPlugIn, AgreesWithLsdvd) {
  REQUIRE_SAMPLE_DISC(disc);
  QString xml;
  ASSERT_EQ(testmedia::runProgram("lsdvd", {"-Ox", "-x", disc->folder}, &xml), 0);
  // lsdvd writes texts such as "P&S + Letter" without escaping them.
  QXmlStreamReader reader(xml.mid(xml.indexOf("<?xml")).replace("&", "&amp;"));
  // The tree's root is a nameless node, so the lsdvd element is its child and the tracks lie one
  // level deeper.
  const XmlNode root = readXmlTree(reader);
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  const std::vector<const XmlNode*> tracks = root.childrenNamed("lsdvd").at(0)->childrenNamed("track");

  DVDPlugIn& plugIn = loadedPlugIn();
  ASSERT_EQ(plugIn.enumTitles(disc->folder), int(tracks.size()));
  auto lsdvdLanguage = [](const QString& code) { return code == "xx" ? QStringLiteral("???") : code; };
  for (const XmlNode* track : tracks) {
    const int number = track->text("ix").toInt();
    SCOPED_TRACE(testing::Message() << "track " << number);
    TDVDTitleInfo info;
    // The track numbers start at 1 and getTitle counts from 0, so track 1 is index 0.
    ASSERT_TRUE(plugIn.getTitle(number - 1, info));
    EXPECT_NEAR(info.TitleSeconds, track->text("length").toDouble(), 0.001);
    EXPECT_EQ(info.VideoWidth, track->text("width").toInt());
    EXPECT_EQ(info.VideoHeight, track->text("height").toInt());
    EXPECT_EQ(info.AspectCode, track->text("aspect") == "16/9" ? 1 : 0);
    EXPECT_EQ(info.ChapterCount, int(track->childrenNamed("chapter").size()));
    const auto audio = track->childrenNamed("audio");
    ASSERT_EQ(info.AudioStreamCount, int(audio.size()));
    for (std::size_t i = 0; i < audio.size(); ++i) {
      // The ids are written in hexadecimal, and base 16 also accepts a leading 0x: "0x80" becomes
      // 128.
      EXPECT_EQ(info.AudioStreams[i].StreamId, audio[i]->text("streamid").toInt(nullptr, 16));
      EXPECT_EQ(info.AudioStreams[i].Channels, audio[i]->text("channels").toInt());
      EXPECT_EQ(languageOf(info.AudioStreams[i].Language), lsdvdLanguage(audio[i]->text("langcode")));
    }
    const auto subtitles = track->childrenNamed("subp");
    ASSERT_EQ(info.SubtitleStreamCount, int(subtitles.size()));
    for (std::size_t i = 0; i < subtitles.size(); ++i) {
      EXPECT_EQ(info.SubtitleStreams[i].StreamId, subtitles[i]->text("streamid").toInt(nullptr, 16));
      EXPECT_EQ(languageOf(info.SubtitleStreams[i].Language), lsdvdLanguage(subtitles[i]->text("langcode")));
    }
  }
}

TEST(DvdPlugIn, NoDvdThereGivesNoTitlesAndForgetsTheLastDisc) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  QDir().mkpath(dir.path() + "/plain/sub");
  testmedia::writeFile(dir.path() + "/plain/readme.txt", "hello\n");
  QDir().mkpath(dir.path() + "/emptyvideots/VIDEO_TS");
  testmedia::writeFile(dir.path() + "/notaniso.iso", QByteArray(5000, 'x'));
  testmedia::writeFile(dir.path() + "/tiny.iso", "ab");
  testmedia::writeFile(dir.path() + "/empty.iso", "");
  // None of these holds a readable DVD: a plain folder, an empty VIDEO_TS, missing paths, images
  // of 5000, 2 and 0 bytes, and an empty path.
  const QString sources[] = {dir.path() + "/plain",       dir.path() + "/emptyvideots", dir.path() + "/missing",
                             dir.path() + "/missing.iso", dir.path() + "/notaniso.iso", dir.path() + "/tiny.iso",
                             dir.path() + "/empty.iso",   QString()};
  DVDPlugIn& plugIn = loadedPlugIn();
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    // The good disc is read again before every bad source. Its three titles must be gone after the
    // failed call, or getTitle(0) would answer for a disc that is no longer the current one.
    ASSERT_EQ(plugIn.enumTitles(disc->folder), 3);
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
  // With both copies cut to 100 bytes there is no title table left to fall back on. The next step
  // repeats this with files of zero length.
  EXPECT_LT(plugIn.enumTitles(copy), 1);
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VIDEO_TS.IFO", 0));
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VIDEO_TS.BUP", 0));
  EXPECT_LT(plugIn.enumTitles(copy), 1);
}

TEST(DvdPlugIn, DamagedTitleSetLosesOnlyItsTitle) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = copyOfSampleFolder(*disc, dir);
  ASSERT_FALSE(copy.isEmpty());
  // The backup has to be cut too, or it would be read in place of the IFO and title 2 would
  // survive.
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VTS_02_0.IFO", 300));
  ASSERT_TRUE(truncateFile(copy + "/VIDEO_TS/VTS_02_0.BUP", 300));
  DVDPlugIn& plugIn = loadedPlugIn();
  // The count comes from VIDEO_TS.IFO, which is intact, so it stays 3. The damage appears when the
  // title itself is asked for, and callers must expect a false result for an index below the
  // count.
  ASSERT_EQ(plugIn.enumTitles(copy), 3);
  const std::vector<dvdfixture::TitleSpec> specs = dvdfixture::sampleTitles();
  TDVDTitleInfo info;
  ASSERT_TRUE(plugIn.getTitle(0, info));
  expectTitleMatches(info, specs[0]);
  EXPECT_FALSE(plugIn.getTitle(1, info));
  ASSERT_TRUE(plugIn.getTitle(2, info));
  expectTitleMatches(info, specs[2]);
}

// Offset of the first PGC of a title set's IFO: the PGC table's sector is at
// 0xCC, its first search pointer holds the PGC's offset within the table.
qint64 firstPgcOffset(const QByteArray& ifo) {
  // Reads four bytes with the highest first, as IFO files store numbers. The cast to quint8
  // matters where char is signed: 0x80 would otherwise widen to a negative number and spoil the
  // upper bytes.
  auto be32 = [&](qint64 at) {
    return (quint32(quint8(ifo[at])) << 24) | (quint32(quint8(ifo[at + 1])) << 16) |
           (quint32(quint8(ifo[at + 2])) << 8) | quint32(quint8(ifo[at + 3]));
  };
  // Sectors are 2048 bytes, so a stored sector 2 means byte 4096. The table has an 8-byte header,
  // and the first search pointer keeps its offset 4 bytes in, hence the 12 below.
  const qint64 table = qint64(be32(0xCC)) * 2048;
  return table + be32(table + 12);
}

// Stream numbers and the playing time come from the title's PGC, not from the
// stream's position in the title set's attribute table.
TEST(DvdPlugIn, StreamNumbersAndTimeComeFromThePgc) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = copyOfSampleFolder(*disc, dir);
  ASSERT_FALSE(copy.isEmpty());
  QFile file(copy + "/VIDEO_TS/VTS_01_0.IFO");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray ifo = file.readAll();
  file.close();
  const qint64 pgc = firstPgcOffset(ifo);
  // The edits below end at byte 36 of the PGC, so this check keeps them inside the file. Each
  // replacement has the length of what it replaces, or every later offset would shift.
  ASSERT_LT(pgc + 44, ifo.size());
  ASSERT_EQ(ifo.mid(pgc + 12, 4), QByteArray::fromHex("80008100")) << "audio control as authored";
  // This is the frame byte of the playing time. The top two bits of 0x52 are 01, meaning 25 fps,
  // and the other six read as the decimal digits 12. With 4 seconds that gives 4 + 12/25 = 4.48.
  ifo.replace(pgc + 7, 1, QByteArray::fromHex("52"));           // 4 s and 12 frames at 25 fps
  // Each audio entry is two bytes: the top bit marks the stream as present and the low three bits
  // give its number. So 0x81 leads to stream id 0x81 and 0x80 to id 0x80, in swapped order.
  ifo.replace(pgc + 12, 4, QByteArray::fromHex("81008000"));    // audio streams 1 and 0
  // Each subtitle entry is four bytes, with the 4:3 stream number in the first and the wide one in
  // the second. The expected id 0x21 comes from the first byte; taking the wide number would give
  // 0x23.
  ifo.replace(pgc + 28, 8, QByteArray::fromHex("8103000080000000"));  // 4:3 stream 1 (wide 3), then 0
  ASSERT_TRUE(testmedia::writeFile(copy + "/VIDEO_TS/VTS_01_0.IFO", ifo));
  ASSERT_TRUE(testmedia::writeFile(copy + "/VIDEO_TS/VTS_01_0.BUP", ifo));

  DVDPlugIn& plugIn = loadedPlugIn();
  ASSERT_EQ(plugIn.enumTitles(copy), 3);
  TDVDTitleInfo info;
  ASSERT_TRUE(plugIn.getTitle(0, info));
  EXPECT_DOUBLE_EQ(info.TitleSeconds, 4.48);
  ASSERT_EQ(info.AudioStreamCount, 2);
  EXPECT_EQ(info.AudioStreams[0].StreamId, 0x81);
  EXPECT_EQ(info.AudioStreams[1].StreamId, 0x80);
  EXPECT_EQ(languageOf(info.AudioStreams[0].Language), "en");
  ASSERT_EQ(info.SubtitleStreamCount, 2);
  EXPECT_EQ(info.SubtitleStreams[0].StreamId, 0x21);
  EXPECT_EQ(info.SubtitleStreams[1].StreamId, 0x20);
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
    originals[name] = file.readAll();
  }
  DVDPlugIn& plugIn = loadedPlugIn();
  // The fixed seed repeats the same damage on every run, so the round named in a failure can be
  // reproduced.
  QRandomGenerator random(20240601);
  for (int round = 0; round < 150; ++round) {
    for (const QString& name : names) {
      // Every round starts from the undamaged bytes, so the damage does not pile up until nothing
      // opens any more.
      QByteArray bytes = originals[name];
      // Gives 1 to 8 changes, as bounded(8) returns 0 to 7. Two changes may hit the same byte.
      const int changes = 1 + int(random.bounded(8));
      for (int c = 0; c < changes; ++c) bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
      testmedia::writeFile(copy + "/VIDEO_TS/" + name + ".IFO", bytes);
      testmedia::writeFile(copy + "/VIDEO_TS/" + name + ".BUP", bytes);
    }
    const int count = plugIn.enumTitles(copy);
    // A count of zero or below skips the loop, which is a valid outcome for a badly damaged disc.
    for (int i = 0; i < count; ++i) {
      TDVDTitleInfo info;
      // A refused title is acceptable here. The limits below apply to records the plug-in says are
      // good.
      if (!plugIn.getTitle(i, info)) continue;
      SCOPED_TRACE(testing::Message() << "round " << round << " title " << i);
      EXPECT_GE(info.AudioStreamCount, 0);
      EXPECT_LE(info.AudioStreamCount, DVD_MAX_AUDIO_STREAMS);
      EXPECT_GE(info.SubtitleStreamCount, 0);
      EXPECT_LE(info.SubtitleStreamCount, DVD_MAX_SUBTITLE_STREAMS);
      EXPECT_GE(info.ChapterCount, 1);
      EXPECT_GE(info.TitleSeconds, 0);
      // A zero at index 63 ends each text within its array. The loops cover the whole tables,
      // including entries beyond the reported counts.
      for (const TDVDAudioStream& s : info.AudioStreams) EXPECT_EQ(s.Language[63], 0);
      for (const TDVDSubtitleStream& s : info.SubtitleStreams) EXPECT_EQ(s.Language[63], 0);
    }
  }
}
