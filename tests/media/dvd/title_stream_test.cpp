// The "opendvd:" reader on real DVD structures: folders and ISO images made
// at test time.
#include "support/SampleDisc.h"

#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DvdTitleStream.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace ferrowind;

// The braces fill DvdInput by position, so this call depends on the order of its fields. The range
// runs from chapter 1 to `chapters`; tests that want less change fromChapter, toChapter or angle
// on the returned copy.
DvdInput wholeTitle(const QString& source, int title, int chapters) {
  return DvdInput{source, title, 1, chapters, 0x80, 0, 2, false};
}

// Stops on 0 and on a negative result alike, so a read error looks like the end of the title;
// callers notice it by comparing the bytes or their number. `chunk` must be above zero, or nothing
// is ever read.
QByteArray readAll(DvdTitleStream& stream, int64_t chunk = 100000) {
  QByteArray bytes;
  std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
  while (true) {
    const int64_t got = stream.read(buffer.data(), chunk);
    if (got <= 0) break;
    // Append `got` bytes, not the whole chunk: after a short read the rest of the buffer still
    // holds bytes of the read before.
    bytes.append(reinterpret_cast<const char*>(buffer.data()), qsizetype(got));
  }
  return bytes;
}

// The title set's video files one after another, as `cat` reads them.
QByteArray titleSetVobs(const QString& folder, int titleSet) {
  QByteArray bytes;
  // Parts count from 1 because part 0 of a title set holds its menus, not the title. The first
  // part that does not open ends the loop, so a missing title set gives an empty array.
  for (int part = 1; part <= 9; ++part) {
    // The title set is padded to two digits and the part is not: set 1, part 2 becomes
    // VTS_01_2.VOB.
    QFile file(QString("%1/VIDEO_TS/VTS_%2_%3.VOB").arg(folder).arg(titleSet, 2, 10, QChar('0')).arg(part));
    if (!file.open(QIODevice::ReadOnly)) break;
    bytes += file.readAll();
  }
  return bytes;
}

bool startsWithPackHeader(const QByteArray& bytes, qsizetype at = 0) {
  // The length 4 has to be given: the literal starts with a zero byte, and without a length the
  // array would end there, empty. Near the end mid() returns fewer bytes, which compare unequal.
  return bytes.mid(at, 4) == QByteArray("\x00\x00\x01\xBA", 4);
}

TEST(DvdTitleStream, DeliversAWholeTitleAsItsVideoFilesHoldIt) {
  REQUIRE_SAMPLE_DISC(disc);
  const std::vector<dvdfixture::TitleSpec> titles = dvdfixture::sampleTitles();
  for (int title = 1; title <= int(titles.size()); ++title) {
    SCOPED_TRACE(title);
    // The chapters are a comma-separated list of start times, so the number of entries is the
    // number of chapters: "0,1.5" makes two.
    const int chapters = int(titles[size_t(title - 1)].chapters.split(',').size());
    const QByteArray expected = titleSetVobs(disc->folder, title);
    // Without this, a missing video file would let a stream that delivers nothing pass the
    // comparison below.
    ASSERT_FALSE(expected.isEmpty());
    for (const QString& source : {disc->folder, disc->folder + "/VIDEO_TS/", disc->iso}) {
      SCOPED_TRACE(source.toStdString());
      QString reason;
      auto stream = DvdTitleStream::open(wholeTitle(source, title, chapters), &reason);
      ASSERT_TRUE(stream) << reason.toStdString();
      EXPECT_EQ(stream->size(), expected.size());
      // 777 does not divide the 2048 bytes of a block, so title 1 is read across block borders:
      // the third read covers bytes 1554 to 2330 and crosses the one at 2048.
      const QByteArray bytes = readAll(*stream, title == 1 ? 777 : 100000);
      EXPECT_TRUE(bytes == expected);
      EXPECT_EQ(stream->skippedBlocks(), 0);
      // The stream is at its end here; asking for no bytes must give 0, not an error, even without
      // a buffer.
      EXPECT_EQ(stream->read(nullptr, 0), 0);
    }
  }
}

// Tasks of one batch open titles of one image at the same time: every open
// succeeds and delivers the title's bytes (without one lock, a few in a
// hundred failed to open the title set's files).
TEST(DvdTitleStream, TitlesOfOneImageOpenFromSeveralThreadsAtOnce) {
  REQUIRE_SAMPLE_DISC(disc);
  const std::vector<dvdfixture::TitleSpec> titles = dvdfixture::sampleTitles();
  std::vector<QByteArray> starts;
  // Filled before any thread starts and only read afterwards, so the threads can share it without
  // a lock.
  for (int title = 1; title <= int(titles.size()); ++title) starts.push_back(titleSetVobs(disc->folder, title).left(4096));
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // `t` is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference, which holds only because all threads are joined before these locals
    // go away.
    threads.emplace_back([&, t] {
      // With three titles the four threads take titles 1, 2, 3 and 1, so both different titles and
      // the same title are opened side by side.
      const int title = t % int(titles.size()) + 1;
      for (int round = 0; round < 150; ++round) {
        auto stream = DvdTitleStream::open(wholeTitle(disc->iso, title, 1), nullptr);
        QByteArray first(4096, '\0');
        // A failed open, a short first read and wrong bytes all count as one failure of the round;
        // the total is checked once, after the join.
        if (!stream || stream->read(reinterpret_cast<uint8_t*>(first.data()), first.size()) != first.size() ||
            first != starts[size_t(title - 1)]) {
          ++failures;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(DvdTitleStream, ChapterRangesAreConsecutivePiecesOfTheTitle) {
  REQUIRE_SAMPLE_DISC(disc);
  const QByteArray whole = titleSetVobs(disc->folder, 1);
  QByteArray joined;
  for (int chapter = 1; chapter <= 4; ++chapter) {
    DvdInput input = wholeTitle(disc->folder, 1, 4);
    // Equal ends select a single chapter.
    input.fromChapter = input.toChapter = chapter;
    QString reason;
    auto stream = DvdTitleStream::open(input, &reason);
    ASSERT_TRUE(stream) << reason.toStdString();
    const QByteArray piece = readAll(*stream);
    EXPECT_GT(piece.size(), 0);
    EXPECT_LT(piece.size(), whole.size());
    EXPECT_TRUE(startsWithPackHeader(piece)) << "chapter " << chapter;
    joined += piece;
  }
  // Equality with the whole title shows that no block is lost, repeated or moved where one chapter
  // meets the next.
  EXPECT_TRUE(joined == whole);

  DvdInput lastTwo = wholeTitle(disc->folder, 1, 4);
  lastTwo.fromChapter = 3;
  auto stream = DvdTitleStream::open(lastTwo, nullptr);
  ASSERT_TRUE(stream);
  const QByteArray tail = readAll(*stream);
  EXPECT_TRUE(whole.endsWith(tail));
  EXPECT_LT(tail.size(), whole.size());
}

TEST(DvdTitleStream, SeeksAndReadsTheSameBytesAgain) {
  REQUIRE_SAMPLE_DISC(disc);
  auto stream = DvdTitleStream::open(wholeTitle(disc->iso, 1, 4), nullptr);
  ASSERT_TRUE(stream);
  const QByteArray whole = readAll(*stream);
  // The stream stands at its end when the loop begins, so the first seek goes backwards. 4097 lies
  // one byte inside the third block, and the last offset leaves only 10 bytes for a 3000-byte
  // read.
  for (int64_t at : {int64_t(0), int64_t(4097), int64_t(whole.size() / 2), int64_t(whole.size() - 10)}) {
    ASSERT_TRUE(stream->seek(at));
    EXPECT_EQ(stream->position(), at);
    uint8_t buffer[3000];
    const int64_t got = stream->read(buffer, sizeof buffer);
    EXPECT_EQ(got, std::min<int64_t>(sizeof buffer, whole.size() - at));
    EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(got)) == whole.mid(at, got)) << at;
  }
  EXPECT_TRUE(stream->seek(stream->size()));
  // The end itself is a valid position, with nothing left to read; one byte further is refused, as
  // is a negative offset.
  EXPECT_FALSE(stream->seek(stream->size() + 1));
  EXPECT_FALSE(stream->seek(-1));
}

TEST(DvdTitleStream, RefusesWhatDoesNotExistWithAReason) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir empty;
  // This folder exists and has a VIDEO_TS without files, so it must be refused for another reason
  // than the path that does not exist.
  QDir().mkpath(empty.path() + "/VIDEO_TS");
  struct Case {
    DvdInput input;
    QString reasonPart;
  };
  const Case cases[] = {
      {wholeTitle(disc->folder, 4, 1), "has no title 4"},
      {wholeTitle(disc->folder, 1, 5), "has 4 chapters, not 5"},
      {wholeTitle(empty.path() + "/nothing", 1, 1), "does not exist"},
      {wholeTitle(empty.path(), 1, 1), "no DVD"},
  };
  for (const Case& c : cases) {
    QString reason;
    EXPECT_FALSE(DvdTitleStream::open(c.input, &reason)) << c.input.source.toStdString();
    EXPECT_TRUE(reason.contains(c.reasonPart)) << reason.toStdString();
  }
}

TEST(DvdTitleStream, SkipsBlocksPastTheEndOfATruncatedVob) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  const QString vob = copy + "/VIDEO_TS/VTS_01_1.VOB";
  const qint64 fullSize = QFileInfo(vob).size();
  // Half the file, rounded down to whole blocks: 10240 bytes would give 5120, then 2 blocks or
  // 4096 bytes, with 3 blocks skipped.
  const qint64 keptSize = (fullSize / 2 / 2048) * 2048;
  ASSERT_TRUE(QFile::resize(vob, keptSize));
  QString reason;
  auto stream = DvdTitleStream::open(wholeTitle(copy, 1, 4), &reason);
  ASSERT_TRUE(stream) << reason.toStdString();
  const QByteArray bytes = readAll(*stream);
  EXPECT_EQ(bytes.size(), keptSize);
  EXPECT_TRUE(bytes == titleSetVobs(disc->folder, 1).left(keptSize));
  // Blocks the tables still list but the file no longer holds are counted, not delivered as
  // filler; hence the shorter result above.
  EXPECT_EQ(stream->skippedBlocks(), (fullSize - keptSize) / 2048);

  // The last chapter lies wholly past the end: it does not open.
  DvdInput last = wholeTitle(copy, 1, 4);
  last.fromChapter = 4;
  EXPECT_FALSE(DvdTitleStream::open(last, &reason));
  EXPECT_TRUE(reason.contains("chapter 4 of title 1 cannot be read")) << reason.toStdString();
}

TEST(DvdTitleStream, UnreadableFirstChapterFailsToOpenWhileTheNextOpens) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  // Only the start of the title is damaged here, unlike the cut file above: a range is refused
  // when its first chapter cannot be read, even if later ones can. The loader's retry from the
  // next chapter builds on this.
  ASSERT_TRUE(dvdfixture::moveCellPastEnd(copy + "/VIDEO_TS/VTS_01_0.IFO", 1));
  QString reason;
  EXPECT_FALSE(DvdTitleStream::open(wholeTitle(copy, 1, 4), &reason));
  EXPECT_TRUE(reason.contains("chapter 1 of title 1 cannot be read")) << reason.toStdString();
  DvdInput fromTwo = wholeTitle(copy, 1, 4);
  fromTwo.fromChapter = 2;
  auto stream = DvdTitleStream::open(fromTwo, &reason);
  ASSERT_TRUE(stream) << reason.toStdString();
  EXPECT_TRUE(startsWithPackHeader(readAll(*stream)));
}

TEST(DvdTitleStream, DamagedTablesCostTheTitleNotTheProgram) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  // The BUP file is the backup of the IFO, so both are damaged to leave no intact table to fall
  // back on.
  for (const QString& name : {QString("VTS_01_0.IFO"), QString("VTS_01_0.BUP")}) {
    const QString path = copy + "/VIDEO_TS/" + name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Overwrites offsets 256, 263, 270 and so on. The size and the first 256 bytes stay as they
    // were, and the step of 7 reaches every byte position of two- and four-byte fields.
    for (qsizetype i = 0x100; i < bytes.size(); i += 7) bytes[i] = char(0xFF);
    // readAll() left the position at the end; without going back, the damaged bytes would be
    // appended and the good table would stay in front.
    file.seek(0);
    file.write(bytes);
  }
  QString reason;
  EXPECT_FALSE(DvdTitleStream::open(wholeTitle(copy, 1, 4), &reason));
  EXPECT_FALSE(reason.isEmpty());
  // The other titles still read.
  EXPECT_TRUE(DvdTitleStream::open(wholeTitle(copy, 2, 2), &reason)) << reason.toStdString();
}

}  // namespace

namespace {

// Title 10 of the complex disc: a first cell, then an angle block of two.
TEST(DvdTitleStream, AnAngleBlockPlaysTheChosenAngle) {
  REQUIRE_COMPLEX_DISC(disc);
  std::vector<std::vector<DvdCell>> cellsOfAngle;
  for (int angle : {1, 2, 3}) {
    DvdInput input = wholeTitle(disc->folder, 10, 1);
    input.angle = angle;
    QString reason;
    const std::unique_ptr<DvdTitleStream> stream = DvdTitleStream::open(input, &reason);
    ASSERT_TRUE(stream) << reason.toStdString();
    // Kept in a vector of the test's own, since the stream is gone after each round.
    cellsOfAngle.push_back(stream->layout().cells);
  }
  ASSERT_EQ(cellsOfAngle[0].size(), 2u);
  ASSERT_EQ(cellsOfAngle[1].size(), 2u);
  EXPECT_EQ(cellsOfAngle[0][0], cellsOfAngle[1][0]) << "both angles share the cell before the block";
  EXPECT_NE(cellsOfAngle[0][1], cellsOfAngle[1][1]);
  EXPECT_EQ(cellsOfAngle[2], cellsOfAngle[0]) << "an angle the block does not have plays the first";

  DvdInput input = wholeTitle(disc->folder, 10, 1);
  input.angle = 2;
  QString reason;
  const std::unique_ptr<DvdTitleStream> stream = DvdTitleStream::open(input, &reason);
  ASSERT_TRUE(stream) << reason.toStdString();
  // lastBlock belongs to the cell, hence the + 1: blocks 10 to 14 are five. Only the cells of the
  // chosen angle count towards the size, not those of the other one.
  const int64_t blocks = int64_t(cellsOfAngle[1][0].lastBlock - cellsOfAngle[1][0].firstBlock + 1) +
                         (cellsOfAngle[1][1].lastBlock - cellsOfAngle[1][1].firstBlock + 1);
  EXPECT_EQ(stream->size(), blocks * kDvdBlockBytes);
}

}  // namespace
