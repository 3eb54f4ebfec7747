/*
 * Drives the options dialog with clicks, keys and index changes, and compares what its widgets and
 * accessors say with what reaches Se001.ini. The fixture points the program folder at a temporary
 * directory before a dialog is built, since the settings and the default sound path come from
 * there. Changes are written at once, so Cancel has to write the earlier values back, with the
 * batch count as the exception. Further cases cover a system installation, a settings file that
 * cannot be written, and screenshots made on request.
 */
#include "common/ProgramFolder.h"
#include "options/TForm_option.h"
#include "options/Tform_updata.h"
#include "settings/AppSettings.h"
#include "settings/IniFile.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ferrowind;

namespace {

class OptionDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    testapp::application();
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path() + "/";
    setProgramFolderOverride(m_folder);
  }
  void TearDown() override {
    // The dialog goes first, while the folder override it was built under is still in force.
    m_dialog.reset();
    setProgramFolderOverride(QString());
  }
  // A fatal assertion in a helper leaves only the helper, so the tests wrap this call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void open() {
    m_dialog = std::make_unique<TForm_option>([] { return QStringLiteral("6.1"); });
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
  }
  // Builds a new IniFile for each call, so the answer comes from the file and not from the
  // dialog's state. The text "<absent>" tells a missing key from one stored empty.
  QString stored(const char* key) const {
    return IniFile(m_folder + "Se001.ini").readString("Setup", QString::fromLatin1(key), "<absent>");
  }

  QTemporaryDir m_dir;
  QString m_folder;
  std::unique_ptr<TForm_option> m_dialog;
};

TEST_F(OptionDialog, AFirstStartShowsTheDefaultsAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(open());
  TForm_option& d = *m_dialog;
  EXPECT_EQ(d.windowTitle(), "Option");
  EXPECT_EQ(d.size(), QSize(434, 399));
  EXPECT_TRUE(d.priorityButtons[3]->isChecked());
  EXPECT_EQ(d.priorityButtons[3]->text(), "Normal");
  EXPECT_EQ(d.ComboBox2->currentText(), "Auto");
  EXPECT_EQ(d.ComboBox2->count(), 11);
  EXPECT_EQ(d.Edit3->text(), m_folder + "Complete.wav");
  EXPECT_TRUE(d.Sound_complete->isChecked());
  EXPECT_TRUE(d.update_check->isChecked());
  EXPECT_EQ(d.ComboBox3->currentText(), "Every Week");
  // The box is hidden but still has a valid choice, so its text can be checked all the same.
  EXPECT_FALSE(d.ComboBox1->isVisible());
  EXPECT_EQ(d.ComboBox1->currentText(), "Open Destination Folder");
  // Showing the defaults must not count as a change, or merely opening the dialog would create the
  // settings file.
  EXPECT_FALSE(QFileInfo::exists(m_folder + "Se001.ini"));
}

// An unchosen priority shows its ring on the dark dialog, and a chosen one
// its dot: the indicator stands out from the ground around it.
TEST_F(OptionDialog, RadioButtonsShowOnTheDarkGround) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Button 3 is the default choice and button 0 is not chosen, so one pass covers the ring and the
  // other the dot.
  for (int i : {0, 3}) {
    SCOPED_TRACE(i);
    QRadioButton* button = m_dialog->priorityButtons[i];
    EXPECT_EQ(button->isChecked(), i == 3);
    const QImage picture = button->grab().toImage();
    QStyleOptionButton option;
    // Takes over the button's rectangle, state and palette, so the style answers for this very
    // button and in its own coordinates.
    option.initFrom(button);
    const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    ASSERT_TRUE(indicator.isValid());
    // The sample lies two pixels right of the indicator on the bottom row, to catch the background
    // and not the ring or the text.
    const QColor ground = picture.pixelColor(indicator.right() + 2, picture.height() - 1);
    int brightest = 0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
      for (int x = indicator.left(); x <= indicator.right(); ++x) {
        // Measures how far the brightest pixel rises above the ground. With a ground grey of 40,
        // some pixel must exceed 100 to pass the limit of 60. Darker pixels add nothing, as the
        // search starts at 0.
        brightest = std::max(brightest, qGray(picture.pixel(x, y)) - qGray(ground.rgb()));
      }
    }
    EXPECT_GT(brightest, 60) << "the indicator is hardly brighter than the ground";
  }
}

TEST_F(OptionDialog, EachChangeIsStoredAtOnceAndTheBatchCountSurvivesCancel) {
  ASSERT_NO_FATAL_FAILURE(open());
  TForm_option& d = *m_dialog;
  // Setting the index from code is enough to store the value, so no click on the list is needed.
  d.ComboBox2->setCurrentIndex(4);
  EXPECT_EQ(stored("BatchCount"), "4");
  QTest::mouseClick(d.priorityButtons[0], Qt::LeftButton);
  EXPECT_EQ(stored("ThreadMode"), "0");
  d.ComboBox3->setCurrentIndex(2);
  EXPECT_EQ(stored("Autoupdata"), "2");
  QTest::mouseClick(d.CANCEL_BUTTON, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  // The batch count keeps its new value through Cancel, both in the box and in the file.
  EXPECT_EQ(d.ComboBox2->currentText(), "4");
  EXPECT_EQ(stored("BatchCount"), "4");
  // The rest came back, in the dialog and in the file.
  EXPECT_TRUE(d.priorityButtons[3]->isChecked());
  EXPECT_EQ(stored("ThreadMode"), "3");
  EXPECT_EQ(d.ComboBox3->currentIndex(), 1);
  EXPECT_EQ(stored("Autoupdata"), "1");
}

TEST_F(OptionDialog, UncheckingTheSoundGreysItsFileOutAndStoresZero) {
  ASSERT_NO_FATAL_FAILURE(open());
  TForm_option& d = *m_dialog;
  QTest::mouseClick(d.Sound_complete, Qt::LeftButton);
  EXPECT_FALSE(d.Edit3->isEnabled());
  EXPECT_FALSE(d.openfolderbutton->isEnabled());
  EXPECT_EQ(stored("Sound"), "0");
  EXPECT_FALSE(d.soundOn());
  // The update check governs its frequency box in the same way as the sound governs its file.
  QTest::mouseClick(d.update_check, Qt::LeftButton);
  EXPECT_FALSE(d.ComboBox3->isEnabled());
  EXPECT_EQ(stored("Updata"), "0");

  QTest::mouseClick(d.Sound_complete, Qt::LeftButton);
  EXPECT_TRUE(d.openfolderbutton->isEnabled());
  // The dialog asks this replaceable function for a path, so the test can answer without a file
  // window opening. An empty answer stands for a cancelled choice.
  d.chooseSoundFile = [this] { return m_folder + "ding.wav"; };
  QTest::mouseClick(d.openfolderbutton, Qt::LeftButton);
  EXPECT_EQ(d.soundFile(), m_folder + "ding.wav");
  EXPECT_EQ(stored("SoundFile"), m_folder + "ding.wav");
  // A cancelled file dialog changes nothing.
  d.chooseSoundFile = [] { return QString(); };
  QTest::mouseClick(d.openfolderbutton, Qt::LeftButton);
  EXPECT_EQ(d.soundFile(), m_folder + "ding.wav");
  EXPECT_EQ(QString::fromLatin1(TForm_option::kSoundFileFilter), "Wave File *.wav (*.wav)");
}

TEST_F(OptionDialog, ASystemInstallationLeavesUpdatesToThePackageManager) {
  // A bin folder next to share/ferrowind is the layout that the dialog takes for a system
  // installation. Both must exist before the dialog is built.
  const QString prefix = m_folder + "usr/";
  ASSERT_TRUE(QDir().mkpath(prefix + "bin") && QDir().mkpath(prefix + "share/ferrowind"));
  setProgramFolderOverride(prefix + "bin");
  // Settings of a system installation go below the user's config folder. The variable keeps them
  // inside the temporary directory and away from the real settings of whoever runs the test.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder + "config"));
  ASSERT_NO_FATAL_FAILURE(open());
  TForm_option& d = *m_dialog;
  EXPECT_FALSE(d.automaticCheckOn());
  EXPECT_FALSE(d.update_check->isEnabled());
  EXPECT_FALSE(d.ComboBox3->isEnabled());
  EXPECT_FALSE(d.Button_now->isEnabled());
  ASSERT_TRUE(d.Label_packageUpdates->isVisible());
  EXPECT_EQ(d.Label_packageUpdates->text(), "Updates come from your system's package manager.");
  // The default sound now comes from the shared data folder and not from the folder of the
  // program.
  EXPECT_EQ(d.soundFile(), prefix + "share/ferrowind/Complete.wav");
  // Default does not turn the check back on.
  QTest::mouseClick(d.RESETALL_BUTTON, Qt::LeftButton);
  EXPECT_FALSE(d.automaticCheckOn());
  // Changes are kept in the user's config folder.
  QTest::mouseClick(d.priorityButtons[0], Qt::LeftButton);
  EXPECT_EQ(IniFile(m_folder + "config/ferrowind/Se001.ini").readString("Setup", "ThreadMode", ""), "0");
  // The environment belongs to the whole process, so the variable would otherwise reach later
  // tests.
  qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(OptionDialog, SettingsThatCannotBeSavedAreToldOnceWithTheFileTried) {
  // File modes do not stop a process with override rights, such as one run by root. The read-only
  // file below means nothing unless this holds.
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  const QString ini = m_folder + "Se001.ini";
  ASSERT_TRUE(testmedia::writeFile(ini, "[Setup]\nThreadMode=1\n"));
  ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
  ASSERT_NO_FATAL_FAILURE(open());
  // Must exist before the first change, since the message box it answers would otherwise wait for
  // a person.
  testapp::BoxAnswerer answerer;
  TForm_option& d = *m_dialog;
  // Three changes follow, and each one fails to be stored, yet a single message is expected.
  QTest::mouseClick(d.priorityButtons[4], Qt::LeftButton);
  d.ComboBox2->setCurrentIndex(6);
  QTest::mouseClick(d.Sound_complete, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !answerer.boxes.isEmpty(); }, 5000));
  // Later failures of the same session say nothing more.
  QTest::qWait(300);
  QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].title, "Tips");
  EXPECT_TRUE(answerer.boxes[0].text.startsWith("The settings cannot be saved to " + ini))
      << answerer.boxes[0].text.toStdString();
  // The file still has the value written at the start, so the failed save did not damage it.
  EXPECT_EQ(stored("ThreadMode"), "1");
}

TEST_F(OptionDialog, DefaultThenCancelBringsBackWhatTheDialogShowedExceptTheBatchCount) {
  // Each stored value differs from its default, for example ThreadMode 1 against 3 and Autoupdata
  // 2 against 1. Both Default and Cancel therefore make a visible difference for each key.
  ASSERT_TRUE(testmedia::writeFile(m_folder + "Se001.ini",
                                   "[Setup]\nThreadMode=1\nBatchCount=5\nSound=0\nSoundFile=/music/bell.wav\n"
                                   "Updata=0\nAutoupdata=2\n"));
  // Built here and not through open(), because the completion action must be set before the dialog
  // is shown. Cancel goes back to what was there at showing.
  m_dialog = std::make_unique<TForm_option>([] { return QStringLiteral("6.1"); });
  TForm_option& d = *m_dialog;
  d.setCompletionActionPosition(4);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_TRUE(d.priorityButtons[1]->isChecked());
  EXPECT_FALSE(d.Edit3->isEnabled());
  EXPECT_FALSE(d.ComboBox3->isEnabled());

  QTest::mouseClick(d.RESETALL_BUTTON, Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.completionActionPosition(), 0);
  EXPECT_EQ(d.soundFile(), m_folder + "Complete.wav");
  EXPECT_EQ(d.batchCountPosition(), 0);
  EXPECT_EQ(d.priorityPosition(), 3);
  EXPECT_TRUE(d.soundOn());
  EXPECT_TRUE(d.automaticCheckOn());
  EXPECT_EQ(d.updateFrequencyPosition(), 1);
  // Default writes to the file at once, without waiting for OK.
  EXPECT_EQ(stored("ThreadMode"), "3");
  EXPECT_EQ(stored("BatchCount"), "0");
  EXPECT_EQ(stored("Sound"), "1");
  EXPECT_EQ(stored("SoundFile"), m_folder + "Complete.wav");
  EXPECT_EQ(stored("Updata"), "1");
  EXPECT_EQ(stored("Autoupdata"), "1");

  QTest::mouseClick(d.CANCEL_BUTTON, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  // Position 4 was never in the file. It comes back from what the dialog held when it was shown.
  EXPECT_EQ(d.completionActionPosition(), 4);
  EXPECT_EQ(d.priorityPosition(), 1);
  EXPECT_EQ(d.soundFile(), "/music/bell.wav");
  EXPECT_FALSE(d.soundOn());
  EXPECT_FALSE(d.Edit3->isEnabled());
  EXPECT_FALSE(d.automaticCheckOn());
  EXPECT_FALSE(d.ComboBox3->isEnabled());
  EXPECT_EQ(d.updateFrequencyPosition(), 2);
  // The count stays at the 0 that Default set and does not return to the 5 from the file.
  EXPECT_EQ(d.batchCountPosition(), 0);
  const struct {
    const char* key;
    QString value;
  } file[] = {{"ThreadMode", "1"}, {"BatchCount", "0"}, {"Sound", "0"}, {"SoundFile", "/music/bell.wav"},
              {"Updata", "0"}, {"Autoupdata", "2"}};
  // The file must agree with the dialog after Cancel, or the next start would bring the defaults
  // back.
  for (const auto& entry : file) EXPECT_EQ(stored(entry.key), entry.value) << entry.key;

  // OK keeps what the dialog shows; Escape acts as Cancel.
  d.show();
  // Once OK has accepted position 0, the next showing starts from there. Escape then returns from
  // 1 to 0, and not to the 2 of the first showing.
  d.ComboBox3->setCurrentIndex(0);
  QTest::mouseClick(d.OK_BUTTON, Qt::LeftButton);
  EXPECT_EQ(stored("Autoupdata"), "0");
  d.show();
  d.ComboBox3->setCurrentIndex(1);
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.updateFrequencyPosition(), 0);
  EXPECT_EQ(stored("Autoupdata"), "0");
}

}  // namespace

namespace {

// With FERROWIND_SCREENSHOT_DIR set, the options dialog and the update window
// are saved there for a person to look at.
TEST(Screenshots, OptionDialogAndUpdateWindow) {
  const QByteArray folder = qgetenv("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "FERROWIND_SCREENSHOT_DIR not set";
  testapp::application();
  QTemporaryDir dir;
  // Set before the dialog is built, so the pictures show defaults and not the settings of the
  // person running the test.
  setProgramFolderOverride(dir.path());
  const QString out = QString::fromLocal8Bit(folder) + "/";
  TForm_option dialog([] { return QStringLiteral("6.1"); });
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.grab().save(out + "options.png");
  QTest::mouseClick(dialog.Sound_complete, Qt::LeftButton);
  dialog.grab().save(out + "options_sound_off.png");
  // Leaves the dialog as Cancel does, after the sound was switched off for the second picture.
  dialog.reject();
  Tform_updata update;
  update.Label1->setText("[1/2]");
  update.Gauge1->setValue(34);
  update.Label3->setText("34 %");
  // The update window is never shown, as grab() can draw a hidden widget.
  update.grab().save(out + "update.png");
  // As a system installation shows it.
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/usr/bin") && QDir().mkpath(dir.path() + "/usr/share/ferrowind"));
  setProgramFolderOverride(dir.path() + "/usr/bin");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
  TForm_option packaged([] { return QStringLiteral("6.1"); });
  packaged.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&packaged));
  packaged.grab().save(out + "options_packaged.png");
  qunsetenv("XDG_CONFIG_HOME");
  // Lifts the override, which would otherwise point later tests to a deleted folder.
  setProgramFolderOverride(QString());
}

}  // namespace
