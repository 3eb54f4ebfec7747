// The DVD load windows, driven as a person drives them.
#include "common/ProgramFolder.h"
#include "controls/TVelButton.h"
#include "dvdwindows/DvdSourceMenu.h"
#include "dvdwindows/TForm_loaddvd.h"
#include "dvdwindows/TForm_loaddvdprogress.h"
#include "dvdwindows/TitleThumbnail.h"
#include "settings/AppSettings.h"
#include "support/TestApp.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Settings go to a program folder of the test's own.
class DvdWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testapp::application();
    ASSERT_TRUE(m_dir.isValid());
    // Set before a test makes its window, because the windows read their starting choices from the
    // settings in this folder. The path is given with its closing slash.
    setProgramFolderOverride(m_dir.path() + "/");
  }
  // Runs before m_dir is destroyed, so the program folder never points to a directory that has
  // been removed.
  void TearDown() override { setProgramFolderOverride(QString()); }
  QTemporaryDir m_dir;
};

// Saves a picture of the window for a person to look at, and does nothing unless the environment
// names a folder.
void saveScreenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window->grab().save(folder + "/" + name);
}

TEST_F(DvdWindowsTest, LoadModeWindowWritesTheChoicesOnOkOnly) {
  // The folder is new and empty, so these are the values used when nothing has been stored: "All
  // Movies" on and the tip still to be shown.
  EXPECT_TRUE(settings::loadDvdAllMovies());
  EXPECT_FALSE(settings::loadDvdTipDone());
  TForm_loaddvd form;
  EXPECT_EQ(form.size(), QSize(353, 152));
  EXPECT_EQ(form.sys_max->geometry(), QRect(280, 1, 49, 20));
  EXPECT_EQ(form.Ok_button->geometry(), QRect(238, 116, 92, 33));
  EXPECT_EQ(form.RadioButton1->pos(), QPoint(80, 64));
  EXPECT_EQ(form.RadioButton2->pos(), QPoint(216, 64));
  EXPECT_EQ(form.CheckBox1->pos(), QPoint(31, 124));
  EXPECT_EQ(form.Label1->pos(), QPoint(48, 124));
  EXPECT_EQ(form.RadioButton1->text(), "Main Movie");
  EXPECT_EQ(form.Label1->text(), "Don't Show it Again");
  EXPECT_TRUE(form.RadioButton2->isChecked());
  // The window has a shape of its own, so its mask must not be empty.
  EXPECT_FALSE(form.mask().isEmpty());

  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  saveScreenshot(&form, "loaddvd.png");
  form.RadioButton1->click();
  form.CheckBox1->click();
  // Closing with the upper button must drop both clicks made above. The settings are read again to
  // prove that nothing was written.
  QTest::mouseClick(form.sys_max, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(settings::loadDvdAllMovies());
  EXPECT_FALSE(settings::loadDvdTipDone());

  // The same window is shown again and still holds the earlier clicks, so OK alone is enough to
  // store them.
  form.show();
  QTest::mouseClick(form.Ok_button, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(settings::loadDvdAllMovies());
  EXPECT_TRUE(settings::loadDvdTipDone());
  // A window made later starts from what was stored: "Main Movie".
  TForm_loaddvd again;
  EXPECT_TRUE(again.RadioButton1->isChecked());
  EXPECT_FALSE(again.MinLength_edit->isEnabled()) << "the minimum length is for \"All Movies\"";
}

TEST_F(DvdWindowsTest, LoadModeWindowOffersEpisodesAndAMinimumLength) {
  EXPECT_EQ(settings::loadDvdMinLength(), 0) << "nothing is hidden unasked";
  TForm_loaddvd form;
  EXPECT_EQ(form.RadioButton3->text(), "Episodes");
  EXPECT_EQ(form.MinLength_edit->value(), 0);
  // Enabled because "All Movies" is the choice when nothing has been stored.
  EXPECT_TRUE(form.MinLength_edit->isEnabled());
  form.MinLength_edit->setValue(5);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Ok_button, Qt::LeftButton);
  EXPECT_EQ(settings::loadDvdMinLength(), 5);
  EXPECT_FALSE(settings::loadDvdEpisodes());

  form.show();
  // The third choice has a setting of its own: choosing it turns episodes on and "All Movies" off,
  // so both are checked after OK.
  form.RadioButton3->click();
  EXPECT_FALSE(form.MinLength_edit->isEnabled());
  QTest::mouseClick(form.Ok_button, Qt::LeftButton);
  EXPECT_TRUE(settings::loadDvdEpisodes());
  EXPECT_FALSE(settings::loadDvdAllMovies());
  TForm_loaddvd again;
  EXPECT_TRUE(again.RadioButton3->isChecked());
  // The field is disabled for episodes, but its stored 5 is kept and shown again.
  EXPECT_EQ(again.MinLength_edit->value(), 5);
}

TEST_F(DvdWindowsTest, ProgressWindowButtonsAskLoadingToStop) {
  TForm_loaddvdprogress form;
  EXPECT_EQ(form.size(), QSize(353, 152));
  EXPECT_EQ(form.Label1->pos(), QPoint(28, 58));
  EXPECT_EQ(form.Label1->text(), "Add:");
  EXPECT_EQ(form.ProgressBar1->geometry(), QRect(26, 81, 301, 9));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  // Both buttons must have the same effect. One window serves both rounds, so the second round
  // also proves that showCentred clears the request left by the first.
  for (TVelButton* button : {form.Ok_button, form.sys_max}) {
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.cancelled());
    form.setProgress(2, 30, "Add: 2 / 30");
    EXPECT_EQ(form.Label1->text(), "Add: 2 / 30");
    EXPECT_EQ(form.ProgressBar1->maximum(), 30);
    // The bar counts titles directly, 2 of 30, not as a percentage.
    EXPECT_EQ(form.ProgressBar1->value(), 2);
    saveScreenshot(&form, "loaddvdprogress.png");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(form.cancelled());
    EXPECT_FALSE(form.isVisible());
  }
  form.showCentred();
  // Showing the window again starts a new load, so an old request to stop must not end it at once.
  EXPECT_FALSE(form.cancelled());
  form.close();
}

TEST(TitleThumbnail, CardEdgesAndTextWhereTheyBelong) {
  testapp::application();
  const Frame24 picture = paintTitleThumbnail(12, "01:02:03");
  ASSERT_EQ(picture.width(), 64);
  ASSERT_EQ(picture.height(), 49);
  auto bgr = [&](int x, int y) {
    // Three bytes make a pixel, so column x starts 3 * x bytes into the row.
    const uint8_t* p = picture.row(y) + 3 * x;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  using Px = std::array<int, 3>;
  EXPECT_EQ(bgr(0, 0), (Px{0, 0, 0}));
  // The card covers columns 5 to 58 and rows 5 to 43 of the 64 x 49 picture, which leaves five
  // black pixels on each side. This pixel and the next lie just outside two opposite corners.
  EXPECT_EQ(bgr(4, 4), (Px{0, 0, 0}));
  EXPECT_EQ(bgr(59, 44), (Px{0, 0, 0}));
  EXPECT_EQ(bgr(63, 48), (Px{0, 0, 0}));
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{58, 5}, std::pair{5, 43}, std::pair{58, 43}}) {
    EXPECT_EQ(bgr(x, y), (Px{200, 200, 200})) << x << "," << y;
  }
  // One pixel inside the lower left corner, where the dark green ground begins.
  EXPECT_EQ(bgr(6, 42), (Px{0, 100, 0}));
  int white = 0;
  for (int y = 6; y < 43; ++y) {
    for (int x = 6; x < 58; ++x) {
      const Px p = bgr(x, y);
      // Strictly above 200, so the grey of the edge would not count as text, nor does the green
      // ground.
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
    }
  }
  // Asks only that some text is there, since the number of white pixels depends on the font.
  EXPECT_GT(white, 20);
}

TEST_F(DvdWindowsTest, SourceMenuSetsThePathAndLoadsNothing) {
  QWidget owner;
  {
    QMenu menu;
    DvdSourceMenu sources(&owner);
    sources.build(&menu, {});
    // A disabled notice, a separator and the two browse entries. Without a drive there is no
    // submenu and the path stays empty.
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[0]->text(), "No DVD Device found");
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(menu.actions()[2]->text(), "Select DVD Folder");
    EXPECT_EQ(menu.actions()[3]->text(), "Select ISO File");
    EXPECT_TRUE(sources.sourcePath().isEmpty());
  }
  QMenu menu;
  DvdSourceMenu sources(&owner);
  sources.build(&menu, {"/dev/sr0", "/dev/sr1"});
  // Building the menu already picks the first drive; the second is used only once its entry is
  // triggered.
  EXPECT_EQ(sources.sourcePath(), "/dev/sr0");
  QMenu* devices = menu.actions()[0]->menu();
  ASSERT_NE(devices, nullptr);
  EXPECT_EQ(menu.actions()[0]->text(), "Select DVD Device");
  devices->actions()[1]->trigger();
  EXPECT_EQ(sources.sourcePath(), "/dev/sr1");

  QStringList starts;
  const QString folder = m_dir.path() + "/disc";
  QDir().mkpath(folder);
  // Stands in for the folder browser, so no dialog opens, and notes the folder the browser would
  // have started in.
  sources.askFolder = [&](QWidget*, const QString& start) {
    starts << start;
    return folder;
  };
  sources.selectFolderAction->trigger();
  // A chosen folder gets a closing slash. The ISO path further down is kept exactly as it was
  // given.
  EXPECT_EQ(sources.sourcePath(), folder + "/");
  sources.askFolder = [&](QWidget*, const QString& start) {
    starts << start;
    return QString();
  };
  sources.selectFolderAction->trigger();
  EXPECT_EQ(sources.sourcePath(), folder + "/");  // a cancelled browser changes nothing
  // The first browse starts at nothing, since the source was a drive and not a folder. The second
  // starts at the folder chosen before.
  EXPECT_EQ(starts, (QStringList{"", folder + "/"}));
  sources.askIsoFile = [](QWidget*) { return QStringLiteral("/isos/movie.iso"); };
  sources.selectIsoAction->trigger();
  EXPECT_EQ(sources.sourcePath(), "/isos/movie.iso");
  // An "&" in a menu caption marks the shortcut letter and has to go before the text can serve as
  // a path.
  EXPECT_EQ(driveSourceOfCaption("/dev/&sr0"), "/dev/sr0");
}

}  // namespace
