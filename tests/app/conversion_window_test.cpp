#include "controls/DesktopServices.h"
#include "app/TForm1.h"
#include "controls/TVelButton.h"
#include "common/ProgramFolder.h"
#include "conversionpanel/ConversionPanel.h"
#include "conversionpanel/PowerControl.h"
#include "settings/AppSettings.h"
#include "tasklist/TaskListController.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"
#include "RecordingDesktop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ferrowind;

namespace {

struct RecordingPower : PowerControl {
  QStringList requests;
  bool request(Action action) override {
    requests << (action == Action::Restart ? "restart" : "shutdown");
    return true;
  }
};

using testapp::BoxAnswerer;

class ConversionWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testapp::application();
    s_dir = new QTemporaryDir;
    const QString root = s_dir->path();
    testapp::fillProgramFolder(root);
    QDir(root).mkpath("clips");
    QFile::copy(QStringLiteral(FERROWIND_SOURCE_DIR "/data/Complete.wav"), root + "/Complete.wav");
    s_ok = testmedia::makeClip(clip("one.avi"), 1, 160, 120, 25, true, {"-c:v", "mpeg4"}) &&
           testmedia::makeClip(clip("two.avi"), 1, 160, 120, 25, true, {"-c:v", "mpeg4"}) &&
           testmedia::makeClip(clip("long.avi"), 40, 640, 480, 25, true, {"-c:v", "mpeg4", "-q:v", "12"});
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  static QString clip(const QString& name) { return s_dir->path() + "/clips/" + name; }

  void SetUp() override {
    ASSERT_TRUE(s_ok);
    setProgramFolderOverride(s_dir->path());
    QFile::remove(s_dir->path() + "/Se001.ini");
    QDir out(s_dir->path() + "/OutputVideo");
    for (const QString& f : out.entryList(QDir::Files | QDir::Hidden)) out.remove(f);
    setPowerControl(&m_power);
    m_form = std::make_unique<TForm1>();
    ASSERT_EQ(m_form->FormCreate(), StartupFailure::None);
    m_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  }
  void TearDown() override {
    m_form.reset();
    setPowerControl(nullptr);
    setProgramFolderOverride(QString());
  }

  ConversionPanel* panel() { return m_form->conversion(); }

  void add(const QStringList& paths) {
    m_form->taskList()->chooseFiles = [paths] { return paths; };
    QTest::mouseClick(m_form->ADD_Button, Qt::LeftButton);
    ASSERT_EQ(m_form->items().count(), paths.size());
  }

  // Clicks Convert and waits until the run has ended and its boxes are answered.
  void convertAndWait(int timeoutMs = 60000) {
    QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    while ((panel()->runner().isRunning() || panel()->encoder().IsWorking()) && clock.elapsed() < timeoutMs) {
      QTest::qWait(50);
    }
    QTest::qWait(300);
  }

  static QTemporaryDir* s_dir;
  static bool s_ok;
  RecordingDesktop m_desktop;
  RecordingPower m_power;
  std::unique_ptr<TForm1> m_form;
};

QTemporaryDir* ConversionWindow::s_dir = nullptr;
bool ConversionWindow::s_ok = false;

TEST_F(ConversionWindow, ARunFillsTheRowsPlaysTheSoundAndAsksToOpenTheFolder) {
  add({clip("one.avi"), clip("two.avi")});
  settings::setPlaySound(true);
  BoxAnswerer answerer(QMessageBox::Yes);
  convertAndWait();
  for (const auto& item : m_form->items()) EXPECT_EQ(item->ProgressPercent, 100);
  ASSERT_EQ(answerer.titlesAndTexts().size(), 1) << answerer.titlesAndTexts().join(" / ").toStdString();
  EXPECT_EQ(answerer.titlesAndTexts()[0], "Tip|2 tasks has been finished.\nDo you want to open output folder?");
  ASSERT_EQ(m_desktop.calls.size(), 1);
  EXPECT_TRUE(m_desktop.calls[0].startsWith("show " + s_dir->path() + "/OutputVideo/")) << m_desktop.calls[0].toStdString();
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
  panel()->setCompletionAction(5);
  BoxAnswerer answerer(QMessageBox::Ok);
  QTest::mouseClick(panel()->RUN_Button, Qt::LeftButton);
  QElapsedTimer clock;
  clock.start();
  while (!panel()->cancel_Button->isVisible() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_TRUE(panel()->cancel_Button->isVisible());
  EXPECT_FALSE(panel()->RUN_Button->isVisible());
  EXPECT_FALSE(m_form->ADD_Button->isEnabled());
  QTest::mouseClick(panel()->cancel_Button, Qt::LeftButton);
  QTest::qWait(500);
  EXPECT_FALSE(panel()->encoder().IsWorking());
  EXPECT_EQ(m_form->items().at(0)->ProgressPercent, 0);
  EXPECT_TRUE(m_power.requests.isEmpty());
  EXPECT_TRUE(answerer.titlesAndTexts().isEmpty());
  EXPECT_TRUE(panel()->RUN_Button->isVisible());
  EXPECT_TRUE(m_form->ADD_Button->isEnabled());
  EXPECT_TRUE(QDir(s_dir->path() + "/OutputVideo").entryList(QDir::Files | QDir::Hidden).isEmpty());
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
  panel()->PopupMenu_done->actions().at(4)->trigger();
  EXPECT_EQ(panel()->completionAction(), 4);
  add({clip("one.avi")});
  convertAndWait();
  EXPECT_EQ(m_power.requests, QStringList{"restart"});
}

TEST_F(ConversionWindow, MergeTipShowsOnceAndMergeMakesOneFile) {
  add({clip("one.avi"), clip("two.avi")});
  BoxAnswerer answerer(QMessageBox::Ok);
  panel()->setCompletionAction(0);
  QTest::mouseClick(panel()->Join_check, Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_TRUE(panel()->mergeSetting());
  ASSERT_EQ(answerer.titlesAndTexts().size(), 1);
  EXPECT_TRUE(answerer.titlesAndTexts()[0].contains("Merge into one file")) << answerer.titlesAndTexts()[0].toStdString();
  EXPECT_TRUE(settings::mergeTipShown());
  QTest::mouseClick(panel()->Join_check, Qt::LeftButton);
  QTest::mouseClick(panel()->Join_check, Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_EQ(answerer.titlesAndTexts().size(), 1);
  convertAndWait();
  const QStringList outputs = QDir(s_dir->path() + "/OutputVideo").entryList(QDir::Files);
  EXPECT_EQ(outputs.size(), 1) << outputs.join(", ").toStdString();
  EXPECT_EQ(m_form->items().at(0)->ProgressPercent, 100);
}

}  // namespace
