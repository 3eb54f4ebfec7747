// The parts of the real main window working together: files added through
// the task list fill the panel, a tile chosen in the menu reaches every row,
// and each connection the window makes between its parts is clicked through.
// With FERROWIND_SCREENSHOT_DIR set, the open menu and the expanded window
// are saved there as pictures.
#include "MainWindowFixture.h"
#include "app/TForm1.h"
#include "common/ProgramFolder.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "conversionpanel/ConversionPanel.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileBar.h"
#include "profilemenu/ProfileMenu.h"
#include "profilemenu/ProfileUi.h"
#include "profiles/VolumeChoice.h"
#include "tasklist/SkippedFilesNotice.h"
#include "settings/AppSettings.h"
#include "tasklist/TaskListLayout.h"
#include "tasklist/TaskListController.h"
#include "tasklist/TaskListView.h"
#include "support/ProgramFolderSuite.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ferrowind;

namespace {

// An unset and an empty variable are treated alike: nothing is written. The result of the save
// decides no test, because the pictures are only a by-product of a run.
void saveScreenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window->grab().save(folder + "/" + name);
}

// One program folder with two clips for the suite, and a created, shown main
// window for each test.
class MainWindowParts : public testapp::ProgramFolderSuite<MainWindowParts> {
 protected:
  static void SetUpTestSuite() {
    makeFolder([](const QString& root) {
      const QStringList codecs{"-c:v", "mpeg4", "-c:a", "aac"};
      return testmedia::makeClip(root + "/one.mp4", 1.0, 160, 120, 25, true, codecs) &&
             testmedia::makeClip(root + "/two.mp4", 1.0, 320, 240, 25, true, codecs) &&
             testmedia::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-ac", "2",
                                   root + "/tone.wav"});
    });
  }

  // A fatal assertion inside openMainWindow() only leaves that helper. The wrapper turns it into a
  // stop here, so no test body runs with a null m_form.
  void SetUp() override {
    ASSERT_TRUE(folderMade()) << "fixture clips could not be made";
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(folder(), m_form));
  }
  // The window goes first, while the program folder still points at the suite's folder. Only then
  // is the override cleared for whatever runs next.
  void TearDown() override {
    m_form.reset();
    setProgramFolderOverride(QString());
  }

  static QString clip(const QString& name) { return folder() + "/" + name; }
  void addThroughButton(const QStringList& paths) { mainwindowtest::addThroughButton(*m_form, paths); }
  ParameterPanel& panel() { return *m_form->profileUi()->panel(); }
  QWidget* convert() { return m_form->conversion()->RUN_Button; }
  TaskListView* view() { return m_form->taskList()->view(); }
  // The list as it would be drawn now.
  QImage rowsNow() {
    // A new QImage holds undefined pixels, so comparing two of these pictures relies on
    // renderRows() painting the whole area.
    QImage picture(tasklist::kPictureWidth, tasklist::kListHeight, QImage::Format_RGB32);
    view()->renderRows(picture);
    return picture;
  }
  // Picks another entry than the one shown, as a person choosing in the combo does.
  static void chooseAnother(QComboBox* combo) {
    // With at least two entries the new index differs from the old one: 0 becomes 1 and anything
    // else becomes 0. That matters because setCurrentIndex() emits currentIndexChanged only on a
    // real change.
    ASSERT_GT(combo->count(), 1);
    combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
  }

  std::unique_ptr<TForm1> m_form;
};


TEST_F(MainWindowParts, AddedFilesFillThePanelAndATileReachesEveryRow) {
  TForm1& form = *m_form;
  const QString root = folder();
  ProfileUi& ui = *form.profileUi();
  EXPECT_EQ(ui.bar()->geometry(), QRect(97, 404, 622, 21));
  EXPECT_EQ(ui.bar()->profileName(), form.catalogue()[0].Name);
  EXPECT_FALSE(ui.panel()->Video_size1->isEnabled());

  form.taskList()->addFiles({root + "/one.mp4", root + "/two.mp4"});
  ASSERT_EQ(form.items().count(), 2);
  EXPECT_TRUE(ui.panel()->Video_size1->isEnabled());
  EXPECT_GT(ui.panel()->Video_size1->count(), 0);

  QTest::mouseClick(ui.bar(), Qt::LeftButton, {}, QPoint(50, 10));
  ASSERT_TRUE(ui.menu()->isVisible());
  EXPECT_EQ(ui.menu()->geometry(), QRect(7, 94, 863, 306));
  EXPECT_EQ(ui.menu()->surface()->geometry(), QRect(8, 8, 847, 296));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui.menu()->model().unfoldFinished(); }, 5000));
  // Page "Video", hovering its third tile.
  QWidget* surface = ui.menu()->surface();
  QTest::mouseMove(surface, QPoint(77 * 7 + 30, 15));
  QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(77 * 7 + 30, 15));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui.menu()->model().unfoldFinished(); }, 5000));
  const MenuTile tile = ui.menu()->model().currentTiles()[2];
  QTest::mouseMove(surface, tile.home.center());
  ASSERT_TRUE(testapp::waitUntil([&] { return ui.menu()->model().unfoldFinished(); }));
  saveScreenshot(&form, "profile-menu-open.png");

  QTest::mouseClick(surface, Qt::LeftButton, {}, tile.home.center());
  EXPECT_FALSE(ui.menu()->isVisible());
  EXPECT_EQ(form.currentProfile(), tile.profileIndex);
  for (const auto& item : form.items()) {
    EXPECT_EQ(item->ProfileIndex, tile.profileIndex);
    EXPECT_EQ(item->ProfileName, tile.caption);
  }
  EXPECT_EQ(settings::defaultProfile(int(form.catalogue().size())), tile.profileIndex);
  EXPECT_EQ(settings::recentProfile(1, int(form.catalogue().size())), tile.profileIndex);

  form.Expand_Button->click();
  ASSERT_EQ(form.height(), TForm1::kExpandedHeight);
  EXPECT_TRUE(testapp::waitUntil([&] { return ui.panel()->Video_size1->isVisible(); }));
  saveScreenshot(&form, "main-window-expanded.png");
}

// Walks the list through filled, cleared and filled again, because the controls must come back
// after a Clear and not only on the first files.
TEST_F(MainWindowParts, TheListTurnsConvertAndThePanelOnAndOff) {
  addThroughButton({clip("one.mp4"), clip("two.mp4")});
  ASSERT_EQ(m_form->items().count(), 2);
  EXPECT_TRUE(convert()->isEnabled());
  EXPECT_TRUE(panel().Video_size1->isEnabled());
  EXPECT_TRUE(panel().Audio_Volume->isEnabled());
  EXPECT_GT(panel().Video_size1->count(), 0);

  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  EXPECT_FALSE(convert()->isEnabled());
  for (QWidget* control : panel().controls()) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

  addThroughButton({clip("two.mp4")});
  EXPECT_TRUE(convert()->isEnabled());
  for (QWidget* control : panel().controls()) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  // Filled from the current profile and row 0, a 320 x 240 source.
  const TFormat& profile = m_form->catalogue()[size_t(m_form->currentProfile())];
  EXPECT_EQ(panel().Video_size1->currentText(),
            QStringLiteral("%1*%2").arg(profile.Width).arg(profile.Height));
}

// Convert is switched off by hand before each action, so finding it enabled afterwards can only be
// the work of that action.
TEST_F(MainWindowParts, ACheckedRowOrAPanelChoiceTurnsConvertOn) {
  addThroughButton({clip("one.mp4"), clip("two.mp4")});
  ASSERT_EQ(m_form->items().count(), 2);

  convert()->setEnabled(false);
  QTest::mouseMove(view(), QPoint(30, tasklist::kRowHeight + 50));
  QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(30, tasklist::kRowHeight + 50));
  // Proves that the click landed on the second row's check box. The row started out checked, so
  // the click clears it, and Convert must come on for that change too.
  ASSERT_FALSE(m_form->items().at(1)->Checked);
  EXPECT_TRUE(convert()->isEnabled());

  convert()->setEnabled(false);
  chooseAnother(panel().Audio_Volume);
  EXPECT_TRUE(convert()->isEnabled());
}

TEST_F(MainWindowParts, APanelChoiceRepaintsTheList) {
  addThroughButton({clip("one.mp4"), clip("two.mp4")});
  ASSERT_EQ(m_form->items().count(), 2);
  // Waits until the view has painted its present state; otherwise a late first paint could be
  // mistaken for the repaint under test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view()->lastPicture() == rowsNow(); }, 5000));
  const QImage before = view()->lastPicture();

  // Every row shows the output size it takes from the panel.
  chooseAnother(panel().Video_size1);
  const QImage after = rowsNow();
  // Guards the wait below: if the choice left the rows looking the same, the old picture would
  // satisfy it without any repaint.
  ASSERT_NE(after, before);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view()->lastPicture() == after; }, 5000));
}

// The same click on the bar is made twice, with the wait window open and then closed. The second
// one shows that the first failed because of the wait window and not because of a missed position.
TEST_F(MainWindowParts, TheWaitWindowKeepsTheProfileMenuShut) {
  addThroughButton({clip("one.mp4")});
  ProfileUi& ui = *m_form->profileUi();
  m_form->waitWindow().show();
  QTest::mouseClick(ui.bar(), Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_FALSE(ui.menu()->isVisible());
  m_form->waitWindow().close();
  QTest::mouseClick(ui.bar(), Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_TRUE(ui.menu()->isVisible());
}

// What a row converts with, against what the panel shows.
void expectRowMatchesPanel(const TDVDItem& row, const ParameterPanel& panel, const char* when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(row.AspectText, panel.AspectRatio->currentText());
  EXPECT_EQ(row.Volume, volumeFromChoiceText(panel.Audio_Volume->currentText()));
  EXPECT_EQ(QStringLiteral("%1*%2").arg(row.OutputWidth).arg(row.OutputHeight), panel.Video_size1->currentText());
  EXPECT_EQ(QStringLiteral("%1 kbps").arg(row.AudioBitrate / 1000), panel.audio_quality1->currentText());
}

// After Clear the panel starts afresh with the new rows; rows added to a list
// take what the panel shows. Either way the rows convert what is shown.
TEST_F(MainWindowParts, ThePanelShowsWhatTheRowsConvertWith) {
  addThroughButton({clip("one.mp4")});
  ASSERT_EQ(m_form->items().count(), 1);
  m_form->Expand_Button->click();
  ParameterPanel& p = panel();
  p.AspectRatio->setCurrentIndex(p.AspectRatio->findText("16:9"));
  p.Audio_Volume->setCurrentIndex(p.Audio_Volume->findText("150 %"));
  chooseAnother(p.Video_size1);
  QTest::mouseClick(p.VBR_CHECK, Qt::LeftButton);
  ASSERT_TRUE(p.VBR_CHECK->isChecked());
  expectRowMatchesPanel(*m_form->items().at(0), p, "after the choices");

  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  addThroughButton({clip("two.mp4")});
  ASSERT_EQ(m_form->items().count(), 1);
  EXPECT_EQ(p.AspectRatio->currentText(), "Auto");
  EXPECT_EQ(p.Audio_Volume->currentText(), "Keep original");
  EXPECT_FALSE(p.VBR_CHECK->isChecked());
  EXPECT_FALSE(p.Vbr_value->isVisible());
  expectRowMatchesPanel(*m_form->items().at(0), p, "after Clear and a new file");

  p.AspectRatio->setCurrentIndex(p.AspectRatio->findText("4:3"));
  p.Audio_Volume->setCurrentIndex(p.Audio_Volume->findText("50 %"));
  chooseAnother(p.Video_size1);
  addThroughButton({clip("one.mp4")});
  ASSERT_EQ(m_form->items().count(), 2);
  EXPECT_EQ(p.AspectRatio->currentText(), "4:3");
  for (const auto& row : m_form->items()) expectRowMatchesPanel(*row, p, "a file added to the list");
}

// The volume speaks percent; rows keep the scale on which 256 is the sound
// as it is, and a stored value between the entries shows as its percent.
TEST_F(MainWindowParts, VolumeIsChosenInPercent) {
  addThroughButton({clip("one.mp4"), clip("two.mp4")});
  ASSERT_EQ(m_form->items().count(), 2);
  QComboBox* volume = panel().Audio_Volume;
  QStringList entries;
  for (int i = 0; i < volume->count(); ++i) entries << volume->itemText(i);
  EXPECT_EQ(entries, (QStringList{"Keep original", "200 %", "175 %", "150 %", "125 %", "100 %", "75 %", "50 %",
                                  "25 %", "0 %"}));
  struct Case {
    const char* entry;
    int stored;
  };
  for (const Case& c : {Case{"200 %", 512}, Case{"100 %", 256}, Case{"25 %", 64}, Case{"0 %", 0},
                        Case{"Keep original", -1}}) {
    volume->setCurrentIndex(volume->findText(c.entry));
    for (const auto& row : m_form->items()) EXPECT_EQ(row->Volume, c.stored) << c.entry;
  }

  // A row of the older list's 200 (78 %) fills the panel with that value.
  for (const auto& row : m_form->items()) row->Volume = 200;
  QTest::mouseClick(m_form->Clear_button, Qt::LeftButton);
  addThroughButton({clip("one.mp4")});
  m_form->items().at(0)->Volume = 200;
  panel().fill(m_form->catalogue()[size_t(m_form->currentProfile())], *m_form->items().at(0));
  EXPECT_EQ(volume->currentText(), "78 %");
  EXPECT_EQ(volume->itemText(volume->currentIndex() - 1), "100 %");
  EXPECT_EQ(volumeFromChoiceText("78 %"), 200);
  EXPECT_EQ(volumeFromChoiceText("225"), 225);
}

// A sound file is added through the button like any source: its row says it
// has no picture, and the panel and Convert come alive.
TEST_F(MainWindowParts, ASoundFileIsASource) {
  addThroughButton({clip("tone.wav")});
  ASSERT_EQ(m_form->items().count(), 1);
  EXPECT_TRUE(m_form->taskList()->lastAdd().skipped.empty());
  const TDVDItem& row = *m_form->items().at(0);
  EXPECT_TRUE(row.isSoundOnly());
  EXPECT_EQ(row.DurationText, "00:00:02");
  const tasklist::RowModel model = tasklist::rowModel(row, 0, true, false);
  EXPECT_EQ(model.facts[3].text, "Resolution:Sound only");
  EXPECT_EQ(model.sourceTitle, "tone.wav");
  EXPECT_TRUE(convert()->isEnabled());
  EXPECT_FALSE(m_form->taskList()->skippedNotice()->isVisible());
}

}  // namespace
