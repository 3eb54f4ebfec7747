// Hostile inputs and faults through the window: Add video, the task list,
// Convert. The user is told, the batch goes on, nothing existing is
// overwritten, no partial or hidden file and no process is left.
#include "MainWindowFixture.h"
#include "app/TForm1.h"
#include "media/batch/BatchRunner.h"
#include "conversionpanel/ConversionPanel.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/TFFEncoder.h"
#include "options/TForm_option.h"
#include "tasklist/SkippedFilesNotice.h"
#include "tasklist/TaskListController.h"
#include "support/HostileMedia.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace ferrowind;
using hostilemedia::Outcome;

namespace {

// A file that can't be opened reads as empty, so a sentinel that has vanished fails the same
// comparison as one that was overwritten.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test has a temporary program folder of its own. The usual order is to add files, call
// putSentinels(), bring about the fault, run convertAndWait() and then let expectCleanEnd() judge
// the rows, the output folder and the processes together.
class HostileWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testapp::application();
    ASSERT_TRUE(m_dir.isValid());
    // The program folder has to be filled before the window is opened on it.
    ASSERT_TRUE(testapp::fillProgramFolder(m_dir.path()));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("inputs"));
    m_good = hostilemedia::goodClip(inputs());
    ASSERT_FALSE(m_good.isEmpty());
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(m_dir.path(), m_form));
    // The end of a run must not set off an action of its own while the tests still look at the
    // window.
    panel()->setCompletionAction(CompletionAction::NoAction);
    // One conversion at a time, so that a fault hits one known task.
    m_form->optionWindow().ComboBox2->setCurrentIndex(1);
    // The window is the context object, so the connection ends with it. Counting the ends lets
    // convertAndWait() notice a run that was over before it began to wait.
    QObject::connect(&panel()->runner(), &BatchRunner::runEnded, m_form.get(), [this] { ++m_runEnds; });
  }
  // The window is closed while its folder still exists; the temporary folder goes later, with the
  // fixture.
  void TearDown() override {
    m_form.reset();
    setProgramFolderOverride(QString());
  }

  QString inputs() const { return m_dir.filePath("inputs"); }
  QString outputs() const { return m_dir.filePath("OutputVideo"); }
  ConversionPanel* panel() { return m_form->conversion(); }

  // Puts a file under the name each listed row's output would take now, so
  // that an overwrite shows; returns the names.
  QStringList putSentinels() {
    // The names come from the rows as they are at this moment, so this is called after the last
    // file was added and before the run.
    QStringList names;
    for (const auto& item : m_form->items()) {
      names << item->OutputBaseName + item->Extension;
      EXPECT_TRUE(testmedia::writeFile(outputs() + "/" + names.last(), hostilemedia::sentinelBytes()));
    }
    return names;
  }

  // Clicks Convert and waits until the run has ended and its boxes are
  // answered; `whileRunning` runs once the first progress came.
  void convertAndWait(const std::function<void()>& whileRunning = {}) {
    // A failed assertion in here leaves only this helper. Callers that must stop too wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel()->placeJustChangedRole(); }, 5000));
    // Reset before the click, because a short run may end while the click is still being handled.
    m_runEnds = 0;
    QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
    // Neither running nor ended means that the run was refused at the click, as with a folder that
    // can't be written. No end will come, so waiting would only run into the timeout.
    if (!panel()->runner().isRunning() && m_runEnds == 0) return;
    if (whileRunning) {
      // An ended run also stops this wait, so `whileRunning` may be called when nothing runs any
      // more and has to cope with that.
      ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->cancel_Button->isVisible() || m_runEnds > 0; }, 60000));
      whileRunning();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_runEnds > 0; }, 180000)) << "the run did not end";
  }

  // What must hold after a run: each row's written file is whole (read back:
  // H.264 with sound, of the source's duration when it is known), the
  // sentinels keep their bytes, nothing else is in the output folder, and no
  // worker is left, reaped or not.
  void expectCleanEnd(const QStringList& sentinels, const QHash<QString, qint64>& durations) {
    // Collects every name allowed in the output folder: the sentinels first, then the file of each
    // row that wrote one.
    QStringList expected = sentinels;
    for (const auto& item : m_form->items()) {
      // A row whose input ended early keeps the file it wrote.
      if (item->ProgressText.startsWith("ended early at ")) {
        // Only its presence is asked for, since a shortened file can't meet the duration check
        // below.
        EXPECT_TRUE(QFileInfo(item->WrittenFile).isFile()) << item->WrittenFile.toStdString();
        expected << QFileInfo(item->WrittenFile).fileName();
        continue;
      }
      // A row that failed adds no name, so a partial file it left behind is reported as unexpected
      // at the end.
      if (item->ProgressPercent != 100) continue;
      SCOPED_TRACE(item->SourcePath.toStdString());
      ASSERT_FALSE(item->WrittenFile.isEmpty());
      const QFileInfo written(item->WrittenFile);
      EXPECT_EQ(written.absolutePath(), QDir(outputs()).absolutePath());
      expected << written.fileName();
      TFFDecoder decoder;
      // Opening the file again with the decoder shows that it is readable, which the row's 100
      // percent alone does not.
      ASSERT_TRUE(decoder.open(item->WrittenFile)) << decoder.lastError().toStdString();
      // A sound file converts as sound alone.
      EXPECT_EQ(decoder.facts().videoCodec, item->isSoundOnly() ? "" : "h264");
      if (item->isSoundOnly()) {
        EXPECT_EQ(decoder.facts().audioCodec, "aac");
      }
      EXPECT_GT(decoder.facts().durationMicros, 0);
      // The key is the name without its last suffix: "good.mp4" is looked up as "good". A source
      // with no entry is only asked for a duration above zero.
      const QString base = QFileInfo(item->SourcePath).completeBaseName();
      if (durations.contains(base)) {
        // Allows a tenth either way: a source of 4000000 microseconds may come out between 3600000
        // and 4400000.
        EXPECT_NEAR(double(decoder.facts().durationMicros), double(durations[base]), durations[base] * 0.1);
        EXPECT_EQ(decoder.facts().audioCodec, "aac");
      }
    }
    for (const QString& name : sentinels) {
      EXPECT_EQ(bytesOf(outputs() + "/" + name), hostilemedia::sentinelBytes()) << name.toStdString();
    }
    EXPECT_EQ(hostilemedia::unexpectedFiles(outputs(), expected), QStringList());
    EXPECT_FALSE(panel()->encoder().IsWorking());
    // A worker may take a moment to go after the run has ended, so this waits up to ten seconds
    // before calling it left over.
    EXPECT_TRUE(QTest::qWaitFor([] { return testmedia::childProcessesOf(::getpid()).isEmpty(); }, 10000))
        << "a worker is left";
  }

  // The texts alone, without titles, in the order the boxes came.
  QStringList boxTexts(const testapp::BoxAnswerer& answerer) const {
    QStringList texts;
    for (const testapp::SeenBox& box : answerer.boxes) texts << box.text;
    return texts;
  }

  QTemporaryDir m_dir;
  QString m_good;
  std::unique_ptr<TForm1> m_form;
  int m_runEnds = 0;
};

// Puts all the inputs into one run, so that a failure which harms its neighbours shows up as well.
// What each input may do is given by its `outcome`.
TEST_F(HostileWindow, EveryHostileInputInOneBatchBesideAGoodClip) {
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  struct Made {
    // Points into the list `all` below, which therefore stays const and has to live as long as
    // `made`.
    const hostilemedia::Input* input;
    QString path;
  };
  const QList<hostilemedia::Input> all = hostilemedia::inputs();
  QList<Made> made;
  QStringList paths;
  for (const hostilemedia::Input& input : all) {
    const QString path = input.make(inputs(), m_good);
    ASSERT_FALSE(path.isEmpty()) << input.label;
    made.append({&input, path});
    paths << path;
  }
  // Added last, so the good clip converts only if the batch gets past the hostile files before it.
  paths << m_good;

  testapp::BoxAnswerer answerer(QMessageBox::No);
  mainwindowtest::addThroughButton(*m_form, paths);
  const QStringList sentinels = putSentinels();
  // What Add video left out is named with its reason beside the list.
  const SkippedFilesNotice* notice = m_form->taskList()->skippedNotice();
  // Read before the run, while the notice still speaks of what was just added.
  const QString leftOut = notice->isVisible() ? notice->toolTip() : QString();
  QStringList listed;
  for (const auto& item : m_form->items()) listed << item->SourcePath;
  ASSERT_TRUE(listed.contains(m_good));
  ASSERT_NO_FATAL_FAILURE(convertAndWait());
  const QString told = boxTexts(answerer).join("\n");

  // Starts with the good clip alone; the loop adds each input that has to convert, so
  // expectCleanEnd() checks those durations too.
  QHash<QString, qint64> durations{{"good", 4000000}};
  for (const Made& m : made) {
    SCOPED_TRACE(m.input->label);
    const QString name = QFileInfo(m.path).fileName();
    const bool isListed = listed.contains(m.path);
    const bool isLeftOut = leftOut.contains(name + ": ");
    // Holds only when exactly one of the two is true: a file is either listed or named as left
    // out, never both and never silently dropped.
    EXPECT_NE(isListed, isLeftOut);
    // Stays at -1 for a file that has no row, which then counts as not converted.
    int percent = -1;
    QString rowText;
    for (const auto& item : m_form->items()) {
      if (item->SourcePath != m.path) continue;
      percent = item->ProgressPercent;
      rowText = item->ProgressText;
    }
    const bool endedEarly = rowText.startsWith("ended early at ");
    const bool converted = percent == 100;
    switch (m.input->outcome) {
      case Outcome::Converts:
        EXPECT_TRUE(converted) << told.toStdString();
        durations.insert(QFileInfo(m.path).completeBaseName(), 4000000);
        break;
      case Outcome::Refused:
        EXPECT_FALSE(converted);
        // The refusal may come at either stage, when adding or when converting, but the file's
        // name has to reach the user in one of them.
        EXPECT_TRUE(isLeftOut || told.contains(name)) << told.toStdString();
        break;
      case Outcome::Either:
        if (!converted) {
          // Such an input may convert or not. If it does not, the notice, a box or its own row has
          // to say so.
          EXPECT_TRUE(isLeftOut || told.contains(name) || endedEarly) << told.toStdString();
        }
        break;
    }
    // Picks the words the user saw about this file, for the log line below; nothing is checked
    // with it.
    const QString seen = isLeftOut  ? leftOut.split('\n').filter(name + ": ").value(0)
                         : endedEarly ? rowText
                                      : (converted ? QStringLiteral("converted") : told.split('\n').filter(name).join(" "));
    std::printf("[ hostile ] %s | %s\n", m.input->label, seen.toUtf8().constData());
  }
  for (const auto& item : m_form->items()) {
    if (item->SourcePath == m_good) {
      EXPECT_EQ(item->ProgressPercent, 100) << told.toStdString();
    }
  }
  ASSERT_NO_FATAL_FAILURE(expectCleanEnd(sentinels, durations));
  std::printf("[ hostile ] left in the output folder: %s\n",
              QDir(outputs()).entryList(QDir::Files | QDir::Hidden).join(", ").toUtf8().constData());
}

// Files deleted, or replaced by text, after they were added: each is told by
// name and the good clip after them converts.
TEST_F(HostileWindow, FilesGoneOrReplacedAfterAddingAreToldAndTheRestConverts) {
  const QString deleted = inputs() + "/deleted.mp4";
  const QString replaced = inputs() + "/replaced.mp4";
  ASSERT_TRUE(QFile::copy(m_good, deleted));
  ASSERT_TRUE(QFile::copy(m_good, replaced));
  testapp::BoxAnswerer answerer(QMessageBox::No);
  mainwindowtest::addThroughButton(*m_form, {deleted, replaced, m_good});
  // All three are still good files here, so all are listed. The faults are made only afterwards
  // and meet the conversion, not Add video.
  ASSERT_EQ(m_form->items().count(), 3);
  const QStringList sentinels = putSentinels();
  ASSERT_TRUE(QFile::remove(deleted));
  ASSERT_TRUE(testmedia::writeFile(replaced, "now a shopping list\n"));
  ASSERT_NO_FATAL_FAILURE(convertAndWait());
  const QString told = boxTexts(answerer).join("\n");
  EXPECT_TRUE(told.contains("deleted.mp4")) << told.toStdString();
  EXPECT_TRUE(told.contains("replaced.mp4")) << told.toStdString();
  // Rows keep the order of adding: 0 is the deleted file, 1 the replaced one and 2 the good clip.
  EXPECT_NE(m_form->items().at(0)->ProgressPercent, 100);
  EXPECT_NE(m_form->items().at(1)->ProgressPercent, 100);
  EXPECT_EQ(m_form->items().at(2)->ProgressPercent, 100) << told.toStdString();
  ASSERT_NO_FATAL_FAILURE(expectCleanEnd(sentinels, {{"good", 4000000}}));
  std::printf("[ hostile ] deleted / replaced after adding | %s\n", told.toUtf8().constData());
}

// Kills the worker from inside a real run. No sentinels are put down here, so the good clip's
// output is the only file the folder may hold at the end.
TEST_F(HostileWindow, AKilledWorkerIsToldAndTheNextFileConverts) {
  const QString first = inputs() + "/first.mp4";
  // Thirty seconds of a larger picture, to keep the first task busy until the kill arrives.
  ASSERT_TRUE(testmedia::makeClip(first, 30, 640, 480, 25, true));
  testapp::BoxAnswerer answerer(QMessageBox::No);
  mainwindowtest::addThroughButton(*m_form, {first, m_good});
  ASSERT_EQ(m_form->items().count(), 2);
  QList<int64_t> killed;
  ASSERT_NO_FATAL_FAILURE(convertAndWait([&] {
    // With one conversion at a time, the processes found here belong to the first row's task.
    killed = panel()->encoder().WorkerProcessIds();
    // SIGKILL can't be caught, so the worker has no chance to tidy up and whatever it was writing
    // is left for the program to remove.
    for (int64_t pid : killed) ::kill(pid_t(pid), SIGKILL);
  }));
  // Without a process to kill the test would prove nothing, so an empty list fails it.
  ASSERT_FALSE(killed.isEmpty());
  const QString told = boxTexts(answerer).join("\n");
  // The failure box names the output the task was writing.
  EXPECT_TRUE(told.contains(m_form->items().at(0)->OutputBaseName)) << told.toStdString();
  // One box for the one failure: neither the good clip nor the end of the run adds another.
  EXPECT_EQ(answerer.boxes.size(), 1) << told.toStdString();
  EXPECT_NE(m_form->items().at(0)->ProgressPercent, 100);
  EXPECT_EQ(m_form->items().at(1)->ProgressPercent, 100) << told.toStdString();
  ASSERT_NO_FATAL_FAILURE(expectCleanEnd({}, {{"good", 4000000}}));
  std::printf("[ hostile ] worker killed | %s\n", told.toUtf8().constData());
}

TEST_F(HostileWindow, AnOutputFolderThatIsNotWritableIsToldAndLeftAsItWas) {
  // The test rests on permission bits being obeyed; a process with root's override would write
  // into the folder all the same.
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  testapp::BoxAnswerer answerer(QMessageBox::No);
  const QString second = inputs() + "/second.mp4";
  ASSERT_TRUE(QFile::copy(m_good, second));
  mainwindowtest::addThroughButton(*m_form, {m_good, second});
  ASSERT_EQ(m_form->items().count(), 2);
  const QStringList sentinels = putSentinels();
  // Reading and entering stay allowed but no file can be created. The sentinels have to be in
  // place before this.
  ASSERT_TRUE(QFile::setPermissions(outputs(), QFile::ReadOwner | QFile::ExeOwner));
  // Not wrapped in a fatal check, so that the next line gives the folder its write permission back
  // even when the wait fails.
  convertAndWait();
  QFile::setPermissions(outputs(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Told once, before anything runs, not once for every row.
  const QString told = boxTexts(answerer).join("\n");
  EXPECT_EQ(told, "The output folder \"" + outputs() + "\" is not writable.");
  EXPECT_FALSE(panel()->runner().isRunning());
  EXPECT_TRUE(panel()->RUN_Button->isEnabled());
  // No row was begun, so each still stands at zero.
  for (const auto& item : m_form->items()) EXPECT_EQ(item->ProgressPercent, 0);
  // With every row at zero, the sentinels are the only files allowed in the folder.
  ASSERT_NO_FATAL_FAILURE(expectCleanEnd(sentinels, {}));
  std::printf("[ hostile ] output folder not writable | %s\n", told.toUtf8().constData());
}

// A small tmpfs as the output folder where this process may mount one.
TEST_F(HostileWindow, AnOutputFolderThatFillsUpIsToldAndLeavesNoPart) {
  // A minute of video, meant to outgrow the 2 MiB folder (2 * 1024 * 1024 = 2097152 bytes).
  const QString big = inputs() + "/big.mp4";
  ASSERT_TRUE(testmedia::makeClip(big, 60, 640, 480, 25, true));
  // Room for the good clip's output once the failed one's part is gone.
  if (!hostilemedia::mountSmallFolder(outputs(), 2 * 1024 * 1024)) {
    GTEST_SKIP() << "this process may not mount a small folder; the command line suite limits file sizes instead";
  }
  testapp::BoxAnswerer answerer(QMessageBox::No);
  mainwindowtest::addThroughButton(*m_form, {big, m_good});
  ASSERT_EQ(m_form->items().count(), 2);
  // Written after the mount, as files put into the folder earlier would be hidden beneath it.
  const QStringList sentinels = putSentinels();
  // Neither this nor the last check is wrapped in a fatal one, so a failure inside them still lets
  // the test go on to the unmounting.
  convertAndWait();
  const QString told = boxTexts(answerer).join("\n");
  EXPECT_TRUE(told.contains(m_form->items().at(0)->OutputBaseName)) << told.toStdString();
  EXPECT_EQ(answerer.boxes.size(), 1) << told.toStdString();
  EXPECT_NE(m_form->items().at(0)->ProgressPercent, 100);
  // The good clip can fit only if the failed row's partial file was removed first, so this also
  // checks the tidying between two tasks.
  EXPECT_EQ(m_form->items().at(1)->ProgressPercent, 100) << told.toStdString();
  expectCleanEnd(sentinels, {{"good", 4000000}});
  std::printf("[ hostile ] output folder fills up (tmpfs) | %s | left: %s\n", told.toUtf8().constData(),
              QDir(outputs()).entryList(QDir::Files | QDir::Hidden).join(", ").toUtf8().constData());
  // Has to come before the fixture removes its temporary folder, which can't delete a folder that
  // is still a mount point.
  hostilemedia::unmountFolder(outputs());
}

}  // namespace
