#include "conversion/OutputWords.h"
#include "controls/DesktopServices.h"
#include "MainWindowFixture.h"
#include "app/TForm1.h"
#include "media/batch/BatchRunner.h"
#include "controls/TVelButton.h"
#include "common/ProgramFolder.h"
#include "conversionpanel/ConversionPanel.h"
#include "conversionpanel/PowerControl.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileBar.h"
#include "profilemenu/ProfileMenu.h"
#include "profilemenu/ProfileUi.h"
#include "settings/AppSettings.h"
#include "tasklist/TaskListLayout.h"
#include "tasklist/TaskListController.h"
#include "tasklist/TaskListView.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"
#include "RecordingDesktop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ferrowind;

namespace {

// Takes the place of the real power control, so a test that reaches a shutdown or restart leaves a
// word in the list and the machine stays up.
struct RecordingPower : PowerControl {
  QStringList requests;
  bool request(Action action) override {
    // Anything other than Restart is recorded as "shutdown", so the list does not tell further
    // actions apart.
    requests << (action == Action::Restart ? "restart" : "shutdown");
    return true;
  }
};

using testapp::BoxAnswerer;

// Counts the events of one type a widget receives while `counts` says yes.
class EventCounter : public QObject {
 public:
  // The filter works from construction until the counter is destroyed. The predicate runs during
  // event delivery, so whatever it captures must live as long as the counter.
  EventCounter(QWidget* watched, QEvent::Type type, std::function<bool()> counts)
      : m_type(type), m_counts(std::move(counts)) {
    watched->installEventFilter(this);
  }
  int count() const { return m_count; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The type is compared first, so the predicate is asked just for events of the wanted type and
    // may be fairly costly.
    if (event->type() == m_type && m_counts()) ++m_count;
    // Returning false passes the event on; true would swallow it, and the watched widget would no
    // longer paint.
    return false;
  }

 private:
  QEvent::Type m_type;
  std::function<bool()> m_counts;
  int m_count = 0;
};

class ConversionWindow : public testapp::ProgramFolderSuite<ConversionWindow> {
 protected:
  // The clips are made once and shared, so tests must not alter them. The one-second clips are for
  // runs that finish; long.avi is far bigger, which gives a test time to look at the window and
  // cancel while the run is still going. A failed step ends the && chain, and SetUp then stops on
  // folderMade().
  static void SetUpTestSuite() {
    makeFolder([](const QString& root) {
      return QDir(root).mkpath("clips") &&
             QFile::copy(QStringLiteral(FERROWIND_SOURCE_DIR "/data/Complete.wav"), root + "/Complete.wav") &&
             testmedia::makeClip(clip("one.avi"), 1, 160, 120, 25, true, {"-c:v", "mpeg4"}) &&
             testmedia::makeClip(clip("two.avi"), 1, 160, 120, 25, true, {"-c:v", "mpeg4"}) &&
             testmedia::makeClip(clip("long.avi"), 40, 640, 480, 25, true, {"-c:v", "mpeg4", "-q:v", "12"});
    });
  }
  // Static because SetUpTestSuite needs it before any fixture object exists.
  static QString clip(const QString& name) { return folder() + "/clips/" + name; }

  // The output folder is emptied first because it is shared by the suite: tests count its files,
  // and a leftover name would push a new output to a "(new_1)" name. The power control is set
  // before the window opens, so no window ever runs without the recording one.
  void SetUp() override {
    ASSERT_TRUE(folderMade());
    mainwindowtest::emptyFolder(folder() + "/OutputVideo");
    setPowerControl(&m_power);
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(folder(), m_form));
  }
  void TearDown() override {
    // The window is destroyed first, while the power control and the program folder it was opened
    // with are still in place.
    m_form.reset();
    setPowerControl(nullptr);
    setProgramFolderOverride(QString());
  }

  ConversionPanel* panel() { return m_form->conversion(); }
  ParameterPanel* parameters() { return m_form->profileUi()->panel(); }
  TaskListView* listView() { return m_form->taskList()->view(); }

  // Clicks Convert and waits until the cancel button shows: the run has
  // reported progress.
  void startLongRun() {
    // Clicks without waiting for the place to settle, so it suits a window that has not started a
    // run yet. The wait returns as soon as Cancel shows, which leaves the place freshly swapped: a
    // caller that wants to cancel must settle it first.
    QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->cancel_Button->isVisible(); }, 30000));
  }

  // Compares the whole list's count with the paths given, so it holds just for an empty list: call
  // it once per test with all the clips. Files the window refuses would fail here too.
  void add(const QStringList& paths) {
    mainwindowtest::addThroughButton(*m_form, paths);
    ASSERT_EQ(m_form->items().count(), paths.size());
  }

  // Waits out the moment after Convert and Cancel swapped places, in which
  // the place ignores clicks.
  void waitForPlaceToSettle() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel()->placeJustChangedRole(); }, 5000));
  }

  // The ends of runs, counted once the panel has handled them: connected after
  // the panel's own handler, the count rises when that one (and the boxes it
  // asked) has returned.
  const int* watchRunEnds() {
    // The connection is made once per window. A second one would raise the count twice for a
    // single run end.
    if (!m_watchingRunEnds) {
      QObject::connect(&panel()->runner(), &BatchRunner::runEnded, m_form.get(), [this] { ++m_runEnds; });
      m_watchingRunEnds = true;
    }
    // Each call starts again from zero, so a pointer from an earlier call sees the reset as well.
    // It points at a member and stays valid for the whole test.
    m_runEnds = 0;
    return &m_runEnds;
  }

  // Clicks Convert and waits until the run has ended and its boxes are answered.
  void convertAndWait(int timeoutMs = 60000) {
    // A second run in the same test clicks Convert soon after the previous one ended, when the
    // click would still be ignored.
    waitForPlaceToSettle();
    // Reset before the click, so that a run ending while the click is still being handled is
    // counted and not taken for one that never started.
    const int* ends = watchRunEnds();
    QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
    // A click that started nothing has shown its box and returned.
    if (!panel()->runner().isRunning() && *ends == 0) return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return *ends > 0; }, timeoutMs)) << "the run did not end";
    EXPECT_FALSE(panel()->encoder().IsWorking());
  }

  // Registers itself as the desktop when the fixture is constructed, which is before SetUp opens
  // the window.
  RecordingDesktop m_desktop;
  RecordingPower m_power;
  std::unique_ptr<TForm1> m_form;
  int m_runEnds = 0;
  bool m_watchingRunEnds = false;
};


// No completion action is chosen here, so this also relies on opening the folder being the default
// in a window without settings.
TEST_F(ConversionWindow, ARunFillsTheRowsPlaysTheSoundAndAsksToOpenTheFolder) {
  add({clip("one.avi"), clip("two.avi")});
  settings::setPlaySound(true);
  BoxAnswerer answerer(QMessageBox::Yes);
  convertAndWait();
  for (const auto& item : m_form->items()) {
    EXPECT_EQ(item->ProgressPercent, 100);
    // The row tells the size written, not the estimate.
    EXPECT_EQ(item->EstimatedSizeText, writtenSizeText(QFileInfo(item->WrittenFile).size()));
  }
  // One box for the whole run, not one per task. The exact count also catches an unexpected error
  // box, which the answerer would otherwise click away unseen.
  ASSERT_EQ(answerer.titlesAndTexts().size(), 1) << answerer.titlesAndTexts().join(" / ").toStdString();
  EXPECT_EQ(answerer.titlesAndTexts()[0], "Tip|2 tasks have finished.\nDo you want to open the output folder?");
  ASSERT_EQ(m_desktop.calls.size(), 1);
  EXPECT_TRUE(m_desktop.calls[0].startsWith("show " + folder() + "/OutputVideo/")) << m_desktop.calls[0].toStdString();
  EXPECT_EQ(panel()->sound().playCount(), 2);
  EXPECT_TRUE(panel()->RUN_Button->isVisible());
  EXPECT_TRUE(panel()->RUN_Button->isEnabled());
  EXPECT_FALSE(panel()->cancel_Button->isVisible());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());
  // The open-folder button selects the last converted file too.
  QTest::mouseClick(panel()->VelButton2, Qt::LeftButton);
  ASSERT_EQ(m_desktop.calls.size(), 2);
  EXPECT_EQ(m_desktop.calls[1], m_desktop.calls[0]);
}

TEST_F(ConversionWindow, NothingCheckedSaysSoAndStaysUsable) {
  add({clip("one.avi")});
  // With its single row unchecked the list has nothing to convert, so convertAndWait returns
  // early, after the box, without waiting for a run end.
  m_form->items().at(0)->Checked = false;
  BoxAnswerer answerer(QMessageBox::Ok);
  convertAndWait();
  ASSERT_EQ(answerer.titlesAndTexts().size(), 1);
  EXPECT_TRUE(answerer.titlesAndTexts()[0].endsWith("|Please select the files you want to rip!"));
  EXPECT_TRUE(panel()->RUN_Button->isEnabled());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());
}

TEST_F(ConversionWindow, CancelResetsRowsAndRunsNoCompletionAction) {
  add({clip("long.avi")});
  // Shut down is chosen because it would leave a trace: if a cancelled run still carried out its
  // completion action, m_power would hold "shutdown".
  panel()->setCompletionAction(CompletionAction::ShutDown);
  BoxAnswerer answerer(QMessageBox::Ok);
  const int* ends = watchRunEnds();
  QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->cancel_Button->isVisible(); }, 30000));
  EXPECT_FALSE(panel()->RUN_Button->isVisible());
  EXPECT_FALSE(m_form->ADD_Button->isEnabled());
  // The process ids are taken while the encoder works, so that after the cancel each of these
  // processes can be checked to be gone.
  const QList<int64_t> workers = panel()->encoder().WorkerProcessIds();
  EXPECT_FALSE(workers.isEmpty());
  waitForPlaceToSettle();
  QTest::mouseClick(panel()->cancel_Button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return *ends > 0; }, 10000));
  EXPECT_FALSE(panel()->encoder().IsWorking());
  for (int64_t pid : workers) EXPECT_TRUE(testmedia::processGone(pid)) << pid;
  EXPECT_EQ(m_form->items().at(0)->ProgressPercent, 0);
  EXPECT_EQ(m_form->items().at(0)->ProgressText, ConversionPanel::kCancelledText) << "the row says it was cancelled";
  EXPECT_TRUE(m_power.requests.isEmpty());
  EXPECT_TRUE(answerer.titlesAndTexts().isEmpty());
  EXPECT_TRUE(panel()->RUN_Button->isVisible());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());
  // Hidden files are listed too, so a partly written file under a hidden name would also fail the
  // test.
  EXPECT_TRUE(QDir(folder() + "/OutputVideo").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ConversionWindow, CompletionMenuChoosesTheActionAndRestartGoesToThePowerControl) {
  QStringList captions;
  for (QAction* action : panel()->PopupMenu_done->actions()) {
    captions << action->text();
    if (action->text() == "Open Destination Folder") {
      EXPECT_TRUE(action->isChecked());
    }
  }
  EXPECT_EQ(captions, completionActionCaptions());
  // The index follows the caption order compared just above: the fifth entry is Restart.
  // Reordering the menu means changing this number.
  panel()->PopupMenu_done->actions().at(4)->trigger();
  EXPECT_EQ(panel()->completionAction(), CompletionAction::Restart);
  add({clip("one.avi")});
  convertAndWait();
  EXPECT_EQ(m_power.requests, QStringList{"restart"});
}

// "Open Destination Folder" chosen in the completion menu asks once a one-clip
// run has finished, and Yes has the desktop show the file just written; No
// leaves the desktop alone.
TEST_F(ConversionWindow, OpenDestinationFolderFromTheMenuShowsTheFileWritten) {
  QAction* openFolder = nullptr;
  for (QAction* action : panel()->PopupMenu_done->actions()) {
    if (action->text() == "Open Destination Folder") openFolder = action;
  }
  ASSERT_NE(openFolder, nullptr);
  // Opening the folder is already the checked default, so another entry is triggered first;
  // otherwise the test would pass even if triggering openFolder did nothing.
  panel()->PopupMenu_done->actions().at(0)->trigger();
  openFolder->trigger();
  EXPECT_EQ(panel()->completionAction(), CompletionAction::OpenFolder);
  add({clip("one.avi")});
  const TDVDItem& item = *m_form->items().at(0);
  {
    BoxAnswerer yes(QMessageBox::Yes);
    convertAndWait();
    ASSERT_EQ(item.ProgressPercent, 100);
    ASSERT_EQ(yes.titlesAndTexts(), QStringList{"Tip|1 task has finished.\nDo you want to open the output folder?"});
  }
  EXPECT_TRUE(QFileInfo(item.WrittenFile).isFile()) << item.WrittenFile.toStdString();
  EXPECT_EQ(QFileInfo(item.WrittenFile).absolutePath(), folder() + "/OutputVideo");
  // Comparing the whole list shows that the desktop got this one call and no other.
  EXPECT_EQ(m_desktop.calls, QStringList{"show " + item.WrittenFile});
  {
    BoxAnswerer no(QMessageBox::No);
    convertAndWait();
    ASSERT_EQ(item.ProgressPercent, 100);
    EXPECT_EQ(no.boxes.size(), 1);
  }
  // Still the single call from the first run: the second run finished and asked, but No added
  // nothing.
  EXPECT_EQ(m_desktop.calls.size(), 1) << m_desktop.calls.join(" / ").toStdString();
}

TEST_F(ConversionWindow, MergeTipShowsOnceAndMergeMakesOneFile) {
  add({clip("one.avi"), clip("two.avi")});
  BoxAnswerer answerer(QMessageBox::Ok);
  // Without a completion action no box follows the run, so the single box counted below is the
  // merge tip.
  panel()->setCompletionAction(CompletionAction::NoAction);
  QTest::mouseClick(panel()->Join_check, Qt::LeftButton);
  EXPECT_TRUE(panel()->mergeSetting());
  ASSERT_EQ(answerer.titlesAndTexts().size(), 1);
  EXPECT_TRUE(answerer.titlesAndTexts()[0].contains("Merge into one file")) << answerer.titlesAndTexts()[0].toStdString();
  EXPECT_TRUE(settings::mergeTipShown());
  // The first click turned merging on and showed the tip. These two turn it off and on again, so
  // the run below merges, and the unchanged box count shows the tip is not repeated.
  QTest::mouseClick(panel()->Join_check, Qt::LeftButton);
  QTest::mouseClick(panel()->Join_check, Qt::LeftButton);
  EXPECT_EQ(answerer.titlesAndTexts().size(), 1);
  convertAndWait();
  const QStringList outputs = QDir(folder() + "/OutputVideo").entryList(QDir::Files);
  ASSERT_EQ(outputs.size(), 1) << outputs.join(", ").toStdString();
  // Every merged row ends as the merge does and names the one file written.
  for (const auto& item : m_form->items()) {
    EXPECT_EQ(item->ProgressPercent, 100);
    EXPECT_TRUE(item->ProgressText.isEmpty()) << item->ProgressText.toStdString();
    EXPECT_EQ(QFileInfo(listView()->outputFileShown(*item)).fileName(), outputs[0]);
  }
}

TEST_F(ConversionWindow, AClickOnConvertWhileTheProfileMenuIsOpenOnlyClosesIt) {
  add({clip("one.avi")});
  ProfileMenu* menu = m_form->profileUi()->menu();
  QSignalSpy starting(panel(), &ConversionPanel::runStarting);
  QTest::mouseClick(m_form->profileUi()->bar(), Qt::LeftButton, {}, QPoint(50, 10));
  ASSERT_TRUE(menu->isVisible());
  // Settled first, so that the click is stopped by the open menu and not by the place ignoring
  // early clicks, which would give the same zero starts.
  waitForPlaceToSettle();
  QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(starting.count(), 0) << "the click closed the menu and started nothing";
  EXPECT_FALSE(panel()->runner().isRunning());

  // Another window taking the focus closes it too.
  m_form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  QTest::mouseClick(m_form->profileUi()->bar(), Qt::LeftButton, {}, QPoint(50, 10));
  ASSERT_TRUE(menu->isVisible());
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(ConversionWindow, ConvertTakesTheVbrChoiceOfThePanel) {
  add({clip("one.avi")});
  panel()->setCompletionAction(CompletionAction::NoAction);
  ProfileMenu* menu = m_form->profileUi()->menu();
  QSignalSpy starting(panel(), &ConversionPanel::runStarting);
  struct Case {
    bool vbr;
    int vbrValue;
    const char* rateWord;
  };
  // Each case is a full run in the same window. Without VBR a bit rate is passed; with it, level 0
  // becomes "-crf 18" and level 2 "-crf 33".
  const Case cases[] = {
      {false, 0, "-b:v "},
      // The first profile's H.264 encoder takes the level as its constant quality.
      {true, 0, "-crf 18 "},
      {true, 2, "-crf 33 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rateWord);
    // A click toggles the box, so it is made just when the state differs: the second case clicks,
    // the third finds the box checked already.
    if (parameters()->VBR_CHECK->isChecked() != c.vbr) parameters()->VBR_CHECK->click();
    parameters()->Vbr_value->setCurrentIndex(c.vbrValue);
    const int startsBefore = starting.count();
    convertAndWait();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(starting.count(), startsBefore + 1);
    EXPECT_EQ(m_form->items().at(0)->ProgressPercent, 100);
    // The space added at the end lets a rate word match as the last option too, while its own
    // trailing space keeps "-crf 18 " from matching a longer number such as "-crf 180".
    const QString words = outputWords(panel()->encoder().TaskOutput(0)).join(' ') + ' ';
    EXPECT_TRUE(words.contains(QLatin1String(c.rateWord))) << words.toStdString();
  }
}

TEST_F(ConversionWindow, ARunLeavesTheWindowButtonsAndTheMenuEnabledAndRepaintsTheListAsItGoes) {
  add({clip("long.avi"), clip("one.avi")});
  panel()->setCompletionAction(CompletionAction::NoAction);
  BoxAnswerer answerer(QMessageBox::Ok);
  // Paints of the list once the rows carry progress texts, which the run's
  // status refresh writes a second after the start.
  EventCounter paints(listView(), QEvent::Paint, [&] {
    for (const auto& item : m_form->items()) {
      if (!item->ProgressText.isEmpty()) return panel()->runner().isRunning();
    }
    return false;
  });
  // The counter is in place before the run starts, so the first repaint with a progress text
  // cannot be missed.
  ASSERT_NO_FATAL_FAILURE(startLongRun());

  EXPECT_TRUE(m_form->minimize_button->isEnabled());
  EXPECT_TRUE(m_form->close_button->isEnabled());
  EXPECT_TRUE(m_form->maximize_button->isEnabled()) << "the window can still be resized while it converts";
  EXPECT_TRUE(m_form->profileUi()->menu()->isEnabled());
  EXPECT_TRUE(panel()->cancel_Button->isEnabled());
  EXPECT_FALSE(m_form->ADD_Button->isEnabled());
  EXPECT_FALSE(m_form->EDIT1->isEnabled());
  EXPECT_FALSE(parameters()->Video_size1->isEnabled());
  EXPECT_FALSE(listView()->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count() > 0; }, 20000));
  ASSERT_TRUE(panel()->runner().isRunning());

  // The run disables the list; enabled again, a press on a row or a check box
  // still changes nothing while the run goes on.
  listView()->setEnabled(true);
  // The first point lies one row height down, in the second row, and would make that row current;
  // the second lies on the first row's check box and would uncheck it. Both checks below therefore
  // expect the state from before the clicks.
  QTest::mouseClick(listView(), Qt::LeftButton, Qt::NoModifier, QPoint(300, tasklist::kRowHeight + 20));
  QTest::mouseClick(listView(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 50));
  EXPECT_EQ(m_form->items().currentRow(), 0);
  EXPECT_TRUE(m_form->items().at(0)->Checked);
  ASSERT_TRUE(panel()->runner().isRunning());

  waitForPlaceToSettle();
  QTest::mouseClick(panel()->cancel_Button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel()->runner().isRunning(); }, 5000));
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());
}

}  // namespace

TEST_F(ConversionWindow, ClosingDuringARunAsksAndNoKeepsItRunningYesStopsItAndLeavesNothing) {
  add({clip("long.avi")});
  ASSERT_NO_FATAL_FAILURE(startLongRun());
  {
    BoxAnswerer answerer(QMessageBox::No);
    // close() returns false when the window refuses to close, which is how No shows up here.
    EXPECT_FALSE(m_form->close());
    ASSERT_EQ(answerer.titlesAndTexts().size(), 1);
    EXPECT_TRUE(answerer.titlesAndTexts()[0].endsWith("|A conversion is running. Stop it and quit?"));
  }
  EXPECT_TRUE(m_form->isVisible());
  EXPECT_TRUE(panel()->runner().isRunning());
  EXPECT_TRUE(panel()->encoder().IsWorking());
  {
    BoxAnswerer answerer(QMessageBox::Yes);
    EXPECT_TRUE(m_form->close());
    EXPECT_EQ(answerer.titlesAndTexts().size(), 1);
  }
  // Checked without waiting: by the time close() returns true the run must have stopped and its
  // unfinished output must be gone.
  EXPECT_FALSE(panel()->runner().isRunning());
  EXPECT_FALSE(panel()->encoder().IsWorking());
  EXPECT_TRUE(QDir(folder() + "/OutputVideo").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ConversionWindow, ALateClickOnTheConvertPlaceStartsNothing) {
  add({clip("long.avi")});
  panel()->setCompletionAction(CompletionAction::NoAction);
  ASSERT_NO_FATAL_FAILURE(startLongRun());
  // A click just after Cancel took the place does not cancel.
  QTest::mouseClick(panel()->cancel_Button, Qt::LeftButton);
  EXPECT_TRUE(panel()->runner().isRunning());
  waitForPlaceToSettle();
  QTest::mouseClick(panel()->cancel_Button, Qt::LeftButton);
  // No wait here: the click on Cancel stops the run before it returns. The swap back to Convert is
  // thus only just done, and the next click falls into the moment when the place ignores clicks.
  ASSERT_FALSE(panel()->runner().isRunning());
  // A click meant for Cancel that lands on Convert starts no new batch.
  ASSERT_TRUE(panel()->RUN_Button->isVisible());
  QSignalSpy starting(panel(), &ConversionPanel::runStarting);
  QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
  EXPECT_EQ(starting.count(), 0);
  EXPECT_FALSE(panel()->runner().isRunning());
  // Once the place has settled, Convert works again.
  waitForPlaceToSettle();
  QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
  EXPECT_EQ(starting.count(), 1);
  // Ends the long run before the window is torn down.
  panel()->stopRun();
}

TEST_F(ConversionWindow, TheRowNamesTheFileThatIsWritten) {
  add({clip("one.avi")});
  panel()->setCompletionAction(CompletionAction::NoAction);
  int ipod = -1;
  // Searches the catalogue by extension so that the test does not depend on the profile's
  // position. If several match, the last one is taken; -1 means none.
  for (size_t i = 0; i < m_form->catalogue().size(); ++i) {
    if (m_form->catalogue()[i].Extension == ".ipod") ipod = int(i);
  }
  ASSERT_GE(ipod, 0);
  m_form->profileUi()->chooseProfile(ipod);
  const TDVDItem& item = *m_form->items().at(0);
  const QString out = folder() + "/OutputVideo/";
  // Before the first run the row names the file Convert would write.
  const QString planned = listView()->outputFileShown(item);
  // The profile's ".ipod" is not used as the file's ending: it becomes a "_ipod" suffix before
  // ".mp4".
  EXPECT_TRUE(planned.startsWith(out) && planned.endsWith("_ipod.mp4")) << planned.toStdString();
  EXPECT_EQ(tasklist::rowModel(item, 0, true, false, planned).facts[6].text, "Format:MP4");
  EXPECT_FALSE(QFileInfo::exists(planned));
  convertAndWait();
  ASSERT_EQ(item.ProgressPercent, 100);
  EXPECT_EQ(listView()->outputFileShown(item), planned);
  EXPECT_TRUE(QFileInfo(planned).isFile());
  // The second run cannot take that name; the row follows the name it takes.
  convertAndWait();
  ASSERT_EQ(item.ProgressPercent, 100);
  const QString second = listView()->outputFileShown(item);
  // The first run's file still holds the planned name, so the number goes before the suffix: an
  // ending "_ipod.mp4" turns into "_(new_1)_ipod.mp4".
  EXPECT_TRUE(second.endsWith("_(new_1)_ipod.mp4")) << second.toStdString();
  EXPECT_TRUE(QFileInfo(second).isFile());
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
}

// A folder typed or pasted into the output field is the one converted into;
// a missing one is made when the user agrees, a file is refused.
TEST_F(ConversionWindow, ATypedOutputFolderIsWhereTheRunWrites) {
  add({clip("one.avi")});
  panel()->setCompletionAction(CompletionAction::NoAction);
  QTemporaryDir typedRoot;
  // Two levels are missing, so agreeing has to make the parent folder as well.
  const QString typed = typedRoot.path() + "/typed/here";
  QLineEdit* field = m_form->EDIT1;
  {
    BoxAnswerer yes(QMessageBox::Yes);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    // Return commits the typed text; the question about the missing folder is asked and answered
    // within this key press.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(yes.boxes.size(), 1);
    EXPECT_TRUE(yes.boxes[0].text.contains("does not exist")) << yes.boxes[0].text.toStdString();
  }
  EXPECT_TRUE(QFileInfo(typed).isDir());
  // The committed folder gets a "/" at its end in both the field and the settings, while
  // absolutePath() below gives it without one.
  EXPECT_EQ(field->text(), typed + "/");
  EXPECT_EQ(settings::outputDir(), typed + "/");
  convertAndWait();
  ASSERT_EQ(m_form->items().at(0)->ProgressPercent, 100);
  EXPECT_EQ(QFileInfo(m_form->items().at(0)->WrittenFile).absolutePath(), typed);

  // A file is no folder: the field goes back to the folder in use.
  const QString file = typedRoot.path() + "/a-file";
  ASSERT_TRUE(testmedia::writeFile(file, "x"));
  BoxAnswerer ok;
  field->setText(file);
  // Commits directly instead of by key. A refusal returns false, shows one box and leaves the
  // stored folder as it was.
  EXPECT_FALSE(panel()->commitOutputFolder());
  EXPECT_EQ(field->text(), typed + "/");
  EXPECT_EQ(ok.boxes.size(), 1) << ok.titlesAndTexts().join(" / ").toStdString();
  EXPECT_EQ(settings::outputDir(), typed + "/");
}

// The checked rows written as jobs from the Convert button's context menu: one
// job a checked row, which the command line on another machine runs into the
// window's output folder; a folder that holds jobs already is refused.
TEST_F(ConversionWindow, TheCheckedRowsExportAsJobsThatTheCommandLineRuns) {
  add({clip("one.avi"), clip("two.avi")});
  // Unchecking the first row shows that job numbers count the jobs written, not the rows: two.avi
  // is the second row but becomes "0001-two.json".
  m_form->items().at(0)->Checked = false;
  ASSERT_TRUE(panel()->RUN_Button->actions().contains(panel()->exportJobsAction));
  EXPECT_EQ(panel()->RUN_Button->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_EQ(panel()->exportJobsAction->text(), QStringLiteral("Export batch as jobs\u2026"));
  // Asked before exporting, to compare later with the path the command line reports for the same
  // row.
  const QString planned = panel()->plannedOutputFile(*m_form->items().at(1));
  QTemporaryDir jobs;
  ASSERT_TRUE(jobs.isValid());
  {
    BoxAnswerer answerer(QMessageBox::Ok);
    ASSERT_TRUE(panel()->exportJobsTo(jobs.path()));
    ASSERT_EQ(answerer.titlesAndTexts().size(), 1);
    EXPECT_TRUE(answerer.titlesAndTexts()[0].contains("|1 job written to \"" + jobs.path() + "\".\nRun them with GNU parallel"))
        << answerer.titlesAndTexts()[0].toStdString();
  }
  const QStringList files = QDir(jobs.path()).entryList({"*.json"}, QDir::Files);
  ASSERT_EQ(files, QStringList{"0001-two.json"});
  EXPECT_TRUE(QDir(folder() + "/OutputVideo").entryList(QDir::Files).isEmpty()) << "exporting converted something";
  {
    BoxAnswerer answerer(QMessageBox::Ok);
    // The folder now holds the job from the first export, so the same call is refused.
    EXPECT_FALSE(panel()->exportJobsTo(jobs.path()));
    ASSERT_EQ(answerer.titlesAndTexts().size(), 1);
    EXPECT_TRUE(answerer.titlesAndTexts()[0].contains("holds jobs already")) << answerer.titlesAndTexts()[0].toStdString();
  }
  QString out, err;
  ASSERT_EQ(testmedia::runProgram(QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli"), {"run-job", jobs.filePath(files[0])},
                                  &out, &err),
            0)
      << err.toStdString();
  // The command line prints the path it wrote. trimmed() drops the line break, and cleanPath on
  // both sides keeps doubled slashes or "." parts from counting as a difference.
  EXPECT_EQ(QDir::cleanPath(out.trimmed()), QDir::cleanPath(planned));
  EXPECT_EQ(QDir(folder() + "/OutputVideo").entryList(QDir::Files).size(), 1);
}
