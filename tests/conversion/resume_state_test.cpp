/*
 * Checks that the record of an interrupted batch survives being saved and loaded, and that a later
 * check against the disk keeps just the work still intact. The tests share one fixture, which
 * first writes real sources and outputs into a temporary folder and then stamps them into a state,
 * so the stamps match until a test alters a file. One test takes the state through writing,
 * reading and refused texts, one makes the folder read-only, and one damages a fresh batch per
 * case and compares what is kept.
 */
#include "conversion/ResumeState.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace ferrowind;

namespace {

QByteArray bytes(int size, char fill) { return QByteArray(size, fill); }

// A batch of two tasks over real files: the first whole and finished, the
// second cut into three pieces of which two are done.
struct Batch {
  // Each Batch owns its folder, which is deleted with it, so damage done in one case can't reach
  // the next.
  QTemporaryDir dir;
  QString folder() const { return dir.path(); }
  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  ResumeState state;

  // The files have to be written before the state is filled in: the stamps and part descriptions
  // are taken from the disk, and their results are dereferenced without a test.
  Batch() {
    testmedia::writeFile(path("a.mp4"), bytes(1000, 'a'));
    testmedia::writeFile(path("b.mkv"), bytes(300000, 'b'));
    testmedia::writeFile(path("a_out.mp4"), bytes(500, 'A'));
    testmedia::writeFile(path(".b_out.piece-0.mkv"), bytes(200000, '0'));
    testmedia::writeFile(path(".b_out.piece-1.mkv"), bytes(10, '1'));
    testmedia::writeFile(path(".b_out.sound.mka"), bytes(4000, 's'));
    state.profile = "HEVC 1080p MP4";
    state.items = QJsonObject{{"rows", 2}};
    state.settings = QJsonObject{{"outputFolder", folder()}};
    TaskState whole;
    whole.outputName = "a_out.mp4";
    whole.sources = {*sourceStampOf(path("a.mp4"))};
    whole.finished = true;
    whole.written = *describeWrittenPart(folder(), "a_out.mp4");
    TaskState cut;
    cut.outputName = "b_out.mp4";
    cut.sources = {*sourceStampOf(path("b.mkv"))};
    // The pieces lie end to end: 750 pictures in 30 s is 25 fps, so piece 2 starts at picture 1500
    // and 60000000 microseconds.
    for (int k = 0; k < 3; ++k) {
      SegmentState s;
      s.firstPicture = k * 750;
      s.pictureCount = 750;
      s.startMicros = k * 30000000LL;
      s.durationMicros = 30000000;
      s.bitsPerSecond = 2500000;
      // The lead is the second before a piece, 25 pictures at 25 fps. The first piece has nothing
      // before it and so gets none.
      s.leadPictures = k > 0 ? 25 : 0;
      s.leadMicros = k > 0 ? 1000000 : 0;
      s.done = k < 2;
      // Only pieces 0 and 1 have files. Piece 2 keeps an empty part, as there is nothing on disk
      // to describe.
      if (s.done) s.part = *describeWrittenPart(folder(), QStringLiteral(".b_out.piece-%1.mkv").arg(k));
      cut.segments.push_back(s);
    }
    cut.soundDone = true;
    cut.sound = *describeWrittenPart(folder(), ".b_out.sound.mka");
    state.tasks = {whole, cut};
  }
};

TEST(ResumeState, AStateWrittenSafelyReadsBackAsItWas) {
  Batch batch;
  const QString file = resumeStatePath(batch.folder());
  EXPECT_TRUE(QFileInfo(file).fileName().startsWith('.'));
  QString error;
  ASSERT_TRUE(writeResumeState(file, batch.state, &error)) << error.toStdString();
  auto read = readResumeState(file, &error);
  ASSERT_TRUE(read) << error.toStdString();
  EXPECT_EQ(*read, batch.state);
  // Written again over the old one, nothing of the temporary names stays behind.
  batch.state.tasks[1].segments[2].done = true;
  ASSERT_TRUE(writeResumeState(file, batch.state, &error));
  EXPECT_EQ(*readResumeState(file, &error), batch.state);
  // QDir::Hidden is needed because a name starting with a dot would otherwise be left out of the
  // listing, and the count would be zero whatever was left behind.
  EXPECT_EQ(QDir(batch.folder()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);

  // Text that is no state of ours, or of another version, is refused with a reason.
  for (const QByteArray& text : {QByteArray("{\"rows\": 1}"), QByteArray("garbage"),
                                 QByteArray("{\"ferrowindResume\": 99}")}) {
    // Cleared on each round, so that a reason left by the previous text can't pass for this one's.
    error.clear();
    EXPECT_FALSE(parseResumeState(text, &error)) << text.constData();
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(ResumeState, AFolderThatTakesNoFileKeepsTheOldState) {
  // Root may write into a folder whatever its mode says, so the refusal tested here can't be
  // provoked while that power is held.
  if (!testmedia::withoutPermissionOverride()) GTEST_SKIP() << "cannot drop root's file powers";
  Batch batch;
  const QString file = resumeStatePath(batch.folder());
  QString error;
  ASSERT_TRUE(writeResumeState(file, batch.state, &error));
  const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  ::chmod(QFile::encodeName(batch.folder()).constData(), 0555);
  // At mode 0555 the folder takes no new or renamed entries, though the old state file itself
  // could still be opened for writing. A writer that overwrote it in place would succeed here and
  // lose the old state.
  ResumeState changed = batch.state;
  changed.profile = "other";
  // EXPECT and not ASSERT, so that a failure still reaches the chmod back to 0755, without which
  // the temporary folder couldn't be emptied.
  EXPECT_FALSE(writeResumeState(file, changed, &error));
  EXPECT_FALSE(error.isEmpty());
  ::chmod(QFile::encodeName(batch.folder()).constData(), 0755);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// The untouched batch counts as one finished task, two pieces and the sound. A damaged part costs
// only itself, while a changed source costs the second task all its pieces and its sound, and adds
// a note.
TEST(ResumeState, TheCheckKeepsWhatIsIntactAndRedoesWhatChanged) {
  const struct {
    const char* what;
    void (*change)(Batch&);
    int tasksKept, segmentsKept;
    bool soundKept;
    int notes;
  } cases[] = {
      {"nothing changed", [](Batch&) {}, 1, 2, true, 0},
      {"a piece lost in a power cut",
       [](Batch& b) { QFile::remove(b.path(".b_out.piece-1.mkv")); }, 1, 1, true, 0},
      {"a piece's end rewritten, same size",
       [](Batch& b) { testmedia::writeFile(b.path(".b_out.piece-0.mkv"), bytes(199999, '0') + "x"); }, 1, 1,
       true, 0},
      {"the sound part gone", [](Batch& b) { QFile::remove(b.path(".b_out.sound.mka")); }, 1, 2, false, 0},
      {"the source grew",
       [](Batch& b) { testmedia::writeFile(b.path("b.mkv"), bytes(300001, 'b')); }, 1, 0, false, 1},
      {"the source touched",
       [](Batch& b) {
         const struct utimbuf times{1000000, 1000000};
         ::utime(QFile::encodeName(b.path("b.mkv")).constData(), &times);
       },
       1, 0, false, 1},
      {"the source replaced by another file of the same size and time",
       [](Batch& b) {
         struct stat before{};
         ::stat(QFile::encodeName(b.path("b.mkv")).constData(), &before);
         // The replacement is made while b.mkv still exists, so the two can't share an inode
         // number. With size and time made equal, what still differs is the file's identity and
         // its content.
         testmedia::writeFile(b.path("b2.mkv"), bytes(300000, 'c'));
         const struct utimbuf times{before.st_atime, before.st_mtime};
         ::utime(QFile::encodeName(b.path("b2.mkv")).constData(), &times);
         // QFile::rename doesn't overwrite an existing file, so the old source has to go first.
         QFile::remove(b.path("b.mkv"));
         QFile::rename(b.path("b2.mkv"), b.path("b.mkv"));
       },
       1, 0, false, 1},
      {"the finished output removed", [](Batch& b) { QFile::remove(b.path("a_out.mp4")); }, 0, 2, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Batch batch;
    c.change(batch);
    const ResumeCheck check = checkResumeState(batch.state, batch.folder());
    EXPECT_EQ(check.tasksKept, c.tasksKept);
    EXPECT_EQ(check.segmentsKept, c.segmentsKept);
    // The second task is still at index 1 even when the first has lost its output: tasks to be
    // redone stay in the list.
    EXPECT_EQ(check.state.tasks[1].soundDone, c.soundKept);
    ASSERT_EQ(check.notes.size(), c.notes);
    if (c.notes) {
      EXPECT_EQ(check.notes[0], sourceChangedText(batch.path("b.mkv")));
      EXPECT_TRUE(check.state.tasks[1].segments.empty());  // planned anew from the new pictures
    }
    // The done flags in the returned state have to agree with the reported count. After a source
    // change the list is empty and the sum is 0.
    int done = 0;
    for (const SegmentState& s : check.state.tasks[1].segments) done += s.done;
    EXPECT_EQ(done, c.segmentsKept);
  }
}

}  // namespace
