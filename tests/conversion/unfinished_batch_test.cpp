// Which journal the window offers at start, and the list and choices it
// restores from it.
#include "conversion/BatchFolderLock.h"
#include "conversion/UnfinishedBatch.h"
#include "sources/ItemJson.h"
#include "support/TestMedia.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// A folder with sources and a journal of a batch over them.
struct Folder {
  QTemporaryDir dir;
  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

  // Writes the journal of a batch over `sources`, the first `finished` of
  // them done, with its list and choices; the journal's time is `written`.
  void writeJournal(const QStringList& sources, int finished, const QDateTime& written) {
    // Sources are created before they are stamped, and the journal's time is set last, since
    // writing the file would replace it. The ASSERTs leave only this method, not the test that
    // called it.
    ResumeState state;
    QJsonArray list;
    for (int k = 0; k < sources.size(); ++k) {
      testmedia::writeFile(path(sources[k]), QByteArray(1000 + k, 's'));
      TDVDItem item;
      item.SourcePath = path(sources[k]);
      // Only the second item is unchecked, so a list restored in another order or with default
      // values would show.
      item.Checked = k != 1;
      item.TrimStart = 1000000;
      item.TrimEnd = 5000000;
      item.ProfileIndex = 7;
      list.append(itemToJson(item));
      TaskState task;
      task.outputName = sources[k] + ".out.mp4";
      task.sources = {*sourceStampOf(item.SourcePath)};
      // With `finished` equal to the number of sources no work is left; with 1 of 2 the second
      // task is still open.
      task.finished = k < finished;
      state.tasks.push_back(task);
    }
    state.items = QJsonObject{{"list", list}};
    BuildContext context;
    // Deliberately roundabout spelling of the folder, so that a restored path can be told from one
    // merely copied out of the journal.
    context.OutputFolder = dir.path() + "/./";
    context.Norm = 2;
    context.Merge = true;
    context.VbrChecked = true;
    context.VbrValue = 1;
    state.settings = recordedSettingsJson(context, 3);
    ASSERT_TRUE(writeResumeState(resumeStatePath(dir.path()), state, nullptr));
    QFile journal(resumeStatePath(dir.path()));
    // setFileTime needs an open file, and ReadWrite opens it without emptying it.
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    ASSERT_TRUE(journal.setFileTime(written, QFileDevice::FileModificationTime));
  }
};

// The finished and the running batch carry the latest time. If time alone decided, they would win
// over the older journal they are listed with, so each of those cases shows that the batch is
// passed over for its state.
TEST(UnfinishedBatch, TheNewestJournalWithWorkLeftThatNoRunningBatchHoldsIsOffered) {
  const QDateTime now = QDateTime::currentDateTime();
  Folder older, newer, finished, damaged, running, none;
  older.writeJournal({"a.mp4", "b.mp4"}, 1, now.addSecs(-600));
  newer.writeJournal({"c.mp4"}, 0, now.addSecs(-60));
  finished.writeJournal({"d.mp4"}, 1, now);
  testmedia::writeFile(resumeStatePath(damaged.dir.path()), "{ not a journal");
  running.writeJournal({"e.mp4"}, 0, now);
  BatchFolderLock held;
  ASSERT_TRUE(held.hold(running.dir.path()));
  EXPECT_TRUE(batchRunsIn(running.dir.path()));
  EXPECT_FALSE(batchRunsIn(newer.dir.path()));

  // The folder named twice is given first with a trailing slash and still comes back without it,
  // so the offered path doesn't depend on the spelling passed in.
  const struct {
    const char* what;
    QStringList folders;
    QString offered;  // empty: none
  } cases[] = {
      {"the newer of two", {older.dir.path(), newer.dir.path()}, newer.dir.path()},
      {"one named twice", {older.dir.path() + "/", older.dir.path()}, older.dir.path()},
      {"a finished batch is no offer", {finished.dir.path(), older.dir.path()}, older.dir.path()},
      {"a damaged journal is passed over", {damaged.dir.path()}, {}},
      {"a batch that runs now is not offered", {running.dir.path(), older.dir.path()}, older.dir.path()},
      {"no journal", {none.dir.path(), QString()}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<UnfinishedBatch> found = findUnfinishedBatch(c.folders);
    // Finding nothing is turned into an empty string, which equals the `{}` in the table.
    EXPECT_EQ(found ? found->folder : QString(), c.offered);
  }
  // Nothing but the lock changes here: the same journal is offered once it is released, so the
  // lock alone had kept it back.
  held.release();
  EXPECT_FALSE(batchRunsIn(running.dir.path()));
  EXPECT_EQ(findUnfinishedBatch({running.dir.path()})->folder, running.dir.path());
}

// The journal has one of three tasks finished, so it is still offered although b.mp4 has changed.
// The change doesn't stop the restoring either: all three items return, and the changed source is
// listed beside them.
TEST(UnfinishedBatch, TheRecordedListAndChoicesComeBackWithTheSourcesChangedSince) {
  Folder folder;
  folder.writeJournal({"a.mp4", "b.mp4", "c.mp4"}, 1, QDateTime::currentDateTime());
  // The second source is made again since.
  testmedia::writeFile(folder.path("b.mp4"), QByteArray(50, 'x'));
  const std::optional<UnfinishedBatch> batch = findUnfinishedBatch({folder.dir.path()});
  ASSERT_TRUE(batch);
  QString error;
  const std::optional<RecordedBatch> recorded = recordedBatchOf(*batch, &error);
  ASSERT_TRUE(recorded) << error.toStdString();
  ASSERT_EQ(recorded->items.size(), 3u);
  // Item 1 carries the recorded path and its unchecked mark even though the file there is now 50
  // bytes and not the recorded 1001.
  EXPECT_EQ(recorded->items[1]->SourcePath, folder.path("b.mp4"));
  EXPECT_FALSE(recorded->items[1]->Checked);
  EXPECT_TRUE(recorded->items[2]->Checked);
  EXPECT_EQ(recorded->items[0]->TrimStart, 1000000);
  EXPECT_EQ(recorded->items[0]->ProfileIndex, 7);
  EXPECT_EQ(recorded->context.Norm, 2);
  // writeJournal sets only the number 2, yet the restored context has to hold the matching text as
  // well.
  EXPECT_EQ(recorded->context.NormText, "NTSC");
  EXPECT_TRUE(recorded->context.Merge);
  EXPECT_TRUE(recorded->context.VbrChecked);
  EXPECT_EQ(recorded->context.VbrValue, 1);
  // The 3 is the second argument writeJournal gave to recordedSettingsJson; it travels with the
  // settings but outside the context.
  EXPECT_EQ(recorded->batchCountPosition, 3);
  // The folder the journal lies in, however the batch spelled it.
  EXPECT_EQ(recorded->context.OutputFolder, folder.dir.path() + "/");
  EXPECT_EQ(recorded->changedSources, QStringList{folder.path("b.mp4")});
}

// The state is handed over directly, with no journal on disk, and its items stay empty. The third
// settings object is one recordedSettingsJson made itself, so there the missing list alone has to
// cause the refusal.
TEST(UnfinishedBatch, AJournalWithoutItsListOrChoicesRestoresNothing) {
  Folder folder;
  ResumeState state;
  state.tasks.push_back(TaskState{});
  for (const QJsonObject& settings :
       {QJsonObject{}, QJsonObject{{"Context", QJsonObject{{"Norm", 9}}}}, recordedSettingsJson(BuildContext{}, 0)}) {
    state.settings = settings;
    // A new string for each round, so every refusal has to give its own reason.
    QString error;
    EXPECT_FALSE(recordedBatchOf(UnfinishedBatch{folder.dir.path(), state}, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
