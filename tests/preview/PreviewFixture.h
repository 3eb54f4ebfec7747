#pragma once

#include "common/ProgramFolder.h"
#include "common/TimeText.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "dvdtitles/DvdInputText.h"
#include "media/player/AudioSetup.h"
#include "media/player/TFFPlayer.h"
#include "preview/PlayerDisplay.h"
#include "preview/PreviewPanel.h"
#include "preview/SkinGauge.h"
#include "preview/SkinTrackBar.h"
#include "preview/SnapshotControls.h"
#include "sources/ItemList.h"
#include "support/FileInputReader.h"
#include "support/PlayerMedia.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace previewtest {

using namespace ferrowind;

constexpr int64_t kSecond = 1000000;

// With FERROWIND_SCREENSHOT_DIR set, saves the window as a person sees it.
inline void saveScreenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window->grab().save(folder + "/" + name);
}

// The preview on a main-window-sized host, over a fresh program folder, with
// a source list the tests fill. DVD titles read their "opendvd:" inputs from
// plain files through FileInputOpener.
class PreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testapp::application();
    media::setAudioOutputOverride("null");
  }

  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    setProgramFolderOverride(m_folder.path());
    m_window = std::make_unique<QWidget>();
    m_window->setFixedSize(877, 516);
    m_wait = std::make_unique<TForm_wait>();
    m_wait->setMainWindow(m_window.get());
    m_panel = new PreviewPanel(PreviewParts{*m_window, *m_wait, m_items},
                               [](const TDVDItem& title) { return title.SourcePath; });
    m_panel->player().setInputOpener(m_dvdFiles.opener());
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  }

  void TearDown() override {
    m_window.reset();
    setProgramFolderOverride(QString());
  }

  TFFPlayer& player() { return m_panel->player(); }

  // Adds a file row, makes it current and hands its source to the preview as
  // the task list does.
  void chooseFile(const QString& path, int64_t lengthMicros) {
    TDVDItem& item = m_items.addNew();
    item.SourcePath = path;
    item.DurationMicros = lengthMicros;
    item.DurationText = formatTimeText(lengthMicros);
    m_items.setCurrentRow(m_items.count() - 1);
    m_panel->setSource(path, lengthMicros, item.DurationText);
  }

  // A DVD title row (read from `path`) with the given aspect code.
  void chooseTitle(const QString& path, int aspectCode, int titleNumber, int chapterCount, double seconds) {
    m_items.setDvdMode(true);
    TDVDItem& item = m_items.addNew();
    item.SourcePath = path;
    item.TitleNumber = titleNumber;
    item.TitleInfo.AspectCode = aspectCode;
    item.TitleInfo.ChapterCount = chapterCount;
    item.TitleInfo.TitleSeconds = seconds;
    // As a load leaves a title: all of its chapters.
    item.FromChapter = 1;
    item.ToChapter = chapterCount;
    m_items.setCurrentRow(m_items.count() - 1);
    const int64_t length = int64_t(seconds * kSecond);
    m_panel->setSource(dvdInputText(dvdInputOf(item, path, 1)), length, formatTimeText(length));
  }

  void clickPlay() { QTest::mouseClick(m_panel->Play_Button, Qt::LeftButton); }

  // Plays the current row and waits until the first frame is on the panel.
  void playAndWaitForPicture() {
    const int shown = m_panel->Display->framesShown();
    clickPlay();
    ASSERT_TRUE(player().isOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Display->framesShown() > shown; }, 10000))
        << "no frame reached the panel";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Pause_Button->isVisible(); }, 5000));
  }

  QTemporaryDir m_folder;
  ItemList m_items;
  std::unique_ptr<QWidget> m_window;
  std::unique_ptr<TForm_wait> m_wait;
  PreviewPanel* m_panel = nullptr;
  FileInputOpener m_dvdFiles;
};

}  // namespace previewtest
