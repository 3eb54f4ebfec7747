/*
 * Walks one journal folder through an interrupted batch, a resume and a fresh start, using real
 * files in a temporary directory. The blocks depend on their order: the first journal records a
 * task with one piece and the sound done, the second opens with resume and looks that task up, the
 * third opens without resume and clears it, and the last finds nothing left.
 */
#include "media/batch/BatchJournal.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utime.h>

using namespace ferrowind;

namespace {

void makeOld(const QString& path) {
  // Access and modification time are both set to 1000000 seconds after the epoch, in January 1970,
  // so the file counts as old whenever the test runs.
  const struct utimbuf times{1000000, 1000000};
  ::utime(QFile::encodeName(path).constData(), &times);
}

TEST(BatchJournal, ANewBatchRemovesWhatAnUnfinishedOneLeftAndAResumeFindsIt) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  testmedia::writeFile(folder.filePath("film.mp4"), QByteArray(1000, 'f'));
  testmedia::writeFile(folder.filePath(".out.ferrowind-piece-0-a.nut"), QByteArray(100, '0'));
  testmedia::writeFile(folder.filePath(".out.ferrowind-sound-a.mka"), QByteArray(100, 's'));
  // Journals a killed run was writing: an old one goes, a new one may be a running batch's.
  testmedia::writeFile(folder.filePath(".ferrowind-resume.json.0123.tmp"), "{");
  makeOld(folder.filePath(".ferrowind-resume.json.0123.tmp"));
  testmedia::writeFile(folder.filePath(".ferrowind-resume.json.4567.tmp"), "{");

  TaskState task = BatchJournal::freshTask({folder.filePath("film.mp4")}, "out.mp4");
  SegmentState piece;
  piece.done = true;
  // The result is dereferenced, so the part file has to be on disk before this point.
  piece.part = *describeWrittenPart(dir.path(), ".out.ferrowind-piece-0-a.nut");
  task.segments = {piece, SegmentState{}};
  task.soundDone = true;
  task.sound = *describeWrittenPart(dir.path(), ".out.ferrowind-sound-a.mka");
  {
    // The scope destroys this journal before the next one opens the same folder.
    BatchJournal first;
    ASSERT_TRUE(first.open(dir.path(), false, nullptr, nullptr));
    ASSERT_TRUE(first.start({task}, {}, {}, {}, nullptr));
    EXPECT_TRUE(first.holdsWork());
  }
  QStringList notes;
  QString error;
  BatchJournal resumed;
  ASSERT_TRUE(resumed.open(dir.path(), true, &notes, &error)) << error.toStdString();
  EXPECT_TRUE(notes.isEmpty());
  const auto recorded = resumed.recorded({folder.filePath("film.mp4")}, 0);
  ASSERT_TRUE(recorded);
  EXPECT_TRUE(recorded->segments[0].done);
  // A match needs both the same sources and the same position: the task was started at index 0, so
  // index 1 finds nothing.
  EXPECT_FALSE(resumed.recorded({folder.filePath("film.mp4")}, 1));
  EXPECT_FALSE(resumed.recorded({folder.filePath("other.mp4")}, 0));
  EXPECT_FALSE(folder.exists(".ferrowind-resume.json.0123.tmp"));
  EXPECT_TRUE(folder.exists(".ferrowind-resume.json.4567.tmp"));

  // Not resumed: the journal and the parts it names go.
  BatchJournal fresh;
  ASSERT_TRUE(fresh.open(dir.path(), false, nullptr, nullptr));
  EXPECT_FALSE(folder.exists(".ferrowind-resume.json"));
  EXPECT_FALSE(folder.exists(".out.ferrowind-piece-0-a.nut"));
  EXPECT_FALSE(folder.exists(".out.ferrowind-sound-a.mka"));
  EXPECT_TRUE(folder.exists("film.mp4"));

  // Nothing to resume is said.
  BatchJournal none;
  EXPECT_FALSE(none.open(dir.path(), true, nullptr, &error));
  EXPECT_TRUE(error.startsWith("no unfinished conversion to resume in ")) << error.toStdString();
}

}  // namespace
