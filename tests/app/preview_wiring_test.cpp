// The preview inside the main window: the task list's row choice hands it
// the source and stops it, Convert stops it, and the window closes cleanly
// while it plays. (Offscreen there is no OpenGL: the player plays without a
// picture, which is all these rules need.)
#include "MainWindowFixture.h"

#include "controls/TVelButton.h"
#include "conversionpanel/ConversionPanel.h"
#include "media/player/AudioSetup.h"
#include "media/player/TFFPlayer.h"
#include "preview/PreviewPanel.h"
#include "preview/SkinTrackBar.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"
#include "tasklist/TaskListController.h"
#include "tasklist/TaskListView.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace ferrowind;

namespace {

// Each test starts with both clips in the list, row 0 lasting three seconds and row 1 five. The
// differing lengths let the tests recognise the source by its time label as well as by its path.
class PreviewWiring : public testapp::ProgramFolderSuite<PreviewWiring> {
 protected:
  static void SetUpTestSuite() {
    // Chosen before any window or player exists, so playback needs no sound device on the test
    // machine.
    media::setAudioOutputOverride("null");
    makeFolder([](const QString& root) {
      return testmedia::makeClip(root + "/three.mp4", 3.0, 160, 120, 25) &&
             testmedia::makeClip(root + "/five.mp4", 5.0, 160, 120, 25);
    });
  }
  void SetUp() override {
    ASSERT_TRUE(folderMade()) << "fixture clips could not be made";
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(folder(), m_form));
    m_form->taskList()->addFiles({clip("three.mp4"), clip("five.mp4")});
    ASSERT_EQ(m_form->items().count(), 2);
  }
  void TearDown() override {
    m_form.reset();
    setProgramFolderOverride(QString());
  }

  static QString clip(const QString& name) { return folder() + "/" + name; }
  PreviewPanel& preview() { return *m_form->preview(); }
  // Rows are 118 pixels high, so row 1 is pressed at y = 118 + 60 = 178, about its middle. This
  // holds for a list that is not scrolled.
  void pressRow(int row) {
    TaskListView* view = m_form->taskList()->view();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, row * 118 + 60));
  }
  // The player must be open as soon as the click returns, whereas the Pause button appears only
  // after events have been processed. The first is therefore asserted at once and the second is
  // waited for.
  void playCurrentRow() {
    QTest::mouseClick(preview().Play_Button, Qt::LeftButton);
    ASSERT_TRUE(preview().player().isOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview().Pause_Button->isVisible(); }, 5000));
  }

  std::unique_ptr<TForm1> m_form;
};


}  // namespace

TEST_F(PreviewWiring, ChoosingARowGivesThePreviewItsSourceAndStopsThePlayer) {
  pressRow(0);
  EXPECT_EQ(preview().pendingSource(), clip("three.mp4"));
  // Dividing microseconds by 100000 gives whole tenths of a second: 3.0 s is 3000000, which gives
  // 30. A container length up to just under 3.1 s still passes.
  EXPECT_EQ(preview().storedLengthMicros() / 100000, 30);
  EXPECT_EQ(preview().Label7->text(), "00:00:03");
  EXPECT_TRUE(preview().Play_Button->isEnabled());
  ASSERT_NO_FATAL_FAILURE(playCurrentRow());
  EXPECT_EQ(preview().player().currentInput(), clip("three.mp4"));

  pressRow(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview().player().isOpen(); }, 5000)) << "a row change stops the player";
  EXPECT_EQ(preview().pendingSource(), clip("five.mp4"));
  EXPECT_EQ(preview().Label7->text(), "00:00:05");
  EXPECT_TRUE(preview().Play_Button->isVisible());
  EXPECT_FALSE(preview().Pause_Button->isVisible());
  // The stop's state event follows through the event queue.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview().Stop_Button->isEnabled(); }, 5000));
  EXPECT_FALSE(preview().bsSkinTrackBar1->isEnabled());

  // Playing again after the stop shows that the player can be reused and takes the new row's file,
  // not the one it had open before.
  ASSERT_NO_FATAL_FAILURE(playCurrentRow());
  EXPECT_EQ(preview().player().currentInput(), clip("five.mp4"));
  // Clear stops it as well.
  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview().player().isOpen(); }, 5000));
}

TEST_F(PreviewWiring, ConvertStopsThePlayerAndKeepsItsSource) {
  pressRow(1);
  ASSERT_NO_FATAL_FAILURE(playCurrentRow());
  // Answers No to any box the run raises. It stays in scope until the runner has finished, since
  // an unanswered box would hold the run up.
  testapp::BoxAnswerer boxes(QMessageBox::No);
  QTest::mouseClick(m_form->conversion()->RUN_Button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview().player().isOpen(); }, 5000));
  EXPECT_EQ(preview().pendingSource(), clip("five.mp4"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->conversion()->runner().isRunning(); }, 60000));
}

TEST_F(PreviewWiring, ClosingTheMainWindowWhilePlayingEndsCleanly) {
  pressRow(0);
  ASSERT_NO_FATAL_FAILURE(playCurrentRow());
  m_form->close();
  // Closing and destroying are separate steps here: the window is closed first and deleted while
  // playback may still be winding down. TearDown() then resets an already empty pointer, which
  // does nothing.
  m_form.reset();
  // Gives events still in the queue a chance to be delivered with the window gone; one that
  // reached a deleted object would show up here.
  QTest::qWait(50);
}
