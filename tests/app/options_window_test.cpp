// The options dialog as the main window uses it: the Options button, the
// completion action shared with the completion menu, and the choices a real
// conversion run takes from it.
#include "MainWindowFixture.h"
#include "RecordingDesktop.h"
#include "app/TForm1.h"
#include "controls/TVelButton.h"
#include "controls/WindowShape.h"
#include "conversionpanel/ConversionPanel.h"
#include "options/TForm_option.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"
#include "tasklist/TaskListController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ferrowind;

namespace {

// One folder of clips serves the whole suite, while each test gets its own window and desktop
// recorder. m_desktop is declared before m_form, so it is still there whenever the form is
// destroyed.
class OptionsWindow : public testapp::ProgramFolderSuite<OptionsWindow> {
 protected:
  static void SetUpTestSuite() {
    makeFolder([](const QString& root) {
      // The chain stops at the first step that fails. clip() builds its path from folder() and not
      // from root, so folder() must already name the new folder while this callback runs.
      return QDir(root).mkpath("clips") &&
             testmedia::makeClip(clip("a.avi"), 20, 320, 240, 25, true, {"-c:v", "mpeg4", "-q:v", "10"}) &&
             testmedia::makeClip(clip("b.avi"), 20, 320, 240, 25, true, {"-c:v", "mpeg4", "-q:v", "10"}) &&
             testmedia::makeClip(clip("short.avi"), 1, 160, 120, 25, true, {"-c:v", "mpeg4"});
    });
  }
  static QString clip(const QString& name) { return folder() + "/clips/" + name; }

  void SetUp() override {
    ASSERT_TRUE(folderMade());
    mainwindowtest::emptyFolder(folder() + "/OutputVideo");
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(folder(), m_form));
  }
  void TearDown() override {
    // The window goes first, so its destructor still runs with the test's program folder in force.
    m_form.reset();
    setProgramFolderOverride(QString());
  }

  ConversionPanel* panel() { return m_form->conversion(); }
  TForm_option& options() { return m_form->optionWindow(); }
  void add(const QStringList& paths) {
    mainwindowtest::addThroughButton(*m_form, paths);
    ASSERT_EQ(m_form->items().count(), paths.size());
  }

  RecordingDesktop m_desktop;
  std::unique_ptr<TForm1> m_form;
};


TEST_F(OptionsWindow, TheBatchCountAndPriorityChosenInTheDialogReachARealRun) {
  add({clip("a.avi"), clip("b.avi")});
  bool wasModalAndCentred = false;
  // The click on Option_Button does not return until the dialog is closed, so the choices have to
  // be made from a timer that runs inside the dialog's own event loop. It must be started before
  // that click.
  QTimer chooser;
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    // Ticks that come before the dialog is the active modal window do nothing, so a slow start
    // only costs more ticks.
    if (QApplication::activeModalWidget() != &options()) return;
    chooser.stop();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The position is kept in a flag and checked after the dialog has closed; the flag also stays
    // false if the chooser never ran.
    wasModalAndCentred = options().pos() == centredPosition(screen->geometry(), options().size());
    options().ComboBox2->setCurrentIndex(1);
    QTest::mouseClick(options().priorityButtons[0], Qt::LeftButton);
    // OK closes the dialog, which lets the click that opened it return.
    QTest::mouseClick(options().OK_BUTTON, Qt::LeftButton);
  });
  chooser.start(5);
  QTest::mouseClick(m_form->Option_Button, Qt::LeftButton);
  EXPECT_TRUE(wasModalAndCentred);
  EXPECT_FALSE(options().isVisible());

  QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->cancel_Button->isVisible(); }, 30000));
  EXPECT_EQ(panel()->encoder().TaskCount(), 2);
  // Two tasks are queued, so a single worker shows that entry 1 of ComboBox2 limits the run and
  // not a lack of work.
  const QList<int64_t> workers = panel()->encoder().WorkerProcessIds();
  ASSERT_EQ(workers.size(), 1);  // one conversion at a time
  // "Idle": the worker runs at niceness 19 (field 19 of /proc/PID/stat).
  EXPECT_EQ(testmedia::processStatFields(workers[0]).value(16), "19");
  // Cancel takes clicks once the place has settled after the swap.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel()->placeJustChangedRole(); }, 5000));
  QTest::mouseClick(panel()->cancel_Button, Qt::LeftButton);
  // Waits for the encoder to stop, so that TearDown does not destroy the window in the middle of a
  // run.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel()->encoder().IsWorking(); }, 10000));
}

// The action is changed once from each side: entry 5 in the dialog must show in the menu, then
// entry 1 of the menu must show in the dialog. Both lists therefore have to keep the same order.
TEST_F(OptionsWindow, TheCompletionActionAndSoundAreTheDialogs) {
  options().ComboBox1->setCurrentIndex(5);
  EXPECT_EQ(panel()->completionAction(), CompletionAction::ShutDown);
  EXPECT_TRUE(panel()->PopupMenu_done->actions()[5]->isChecked());
  panel()->PopupMenu_done->actions()[1]->trigger();
  EXPECT_EQ(options().completionAction(), CompletionAction::Exit);

  // "Default" chooses no action; with the sound off a finished run does
  // nothing at all.
  options().show();
  QTest::mouseClick(options().RESETALL_BUTTON, Qt::LeftButton);
  // A click toggles the box, so it has to follow the reset, which sets the state it starts from.
  QTest::mouseClick(options().Sound_complete, Qt::LeftButton);
  QTest::mouseClick(options().OK_BUTTON, Qt::LeftButton);
  EXPECT_EQ(panel()->completionAction(), CompletionAction::NoAction);
  EXPECT_TRUE(panel()->PopupMenu_done->actions()[0]->isChecked());

  add({clip("short.avi")});
  testapp::BoxAnswerer answerer;
  QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
  // Both must be idle: the encoder may have finished while the runner still has its completion
  // work to do, and the checks below are about that work.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !panel()->runner().isRunning() && !panel()->encoder().IsWorking(); }, 60000));
  EXPECT_EQ(m_form->items().at(0)->ProgressPercent, 100);
  EXPECT_EQ(panel()->sound().playCount(), 0);
  EXPECT_TRUE(answerer.boxes.isEmpty());
  EXPECT_TRUE(m_desktop.calls.isEmpty());
}

}  // namespace
