// The profile controls inside the real main window: files added through the
// task list fill the panel, a tile chosen in the menu reaches every row.
// With FERROWIND_SCREENSHOT_DIR set, the open menu and the expanded window
// are saved there as pictures.
#include "app/TForm1.h"
#include "controls/TVelButton.h"
#include "common/ProgramFolder.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileBar.h"
#include "profilemenu/ProfileMenu.h"
#include "profilemenu/ProfileUi.h"
#include "settings/AppSettings.h"
#include "tasklist/TaskListController.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

void saveScreenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window->grab().save(folder + "/" + name);
}

TEST(MainWindowProfiles, AddedFilesFillThePanelAndATileReachesEveryRow) {
  testapp::application();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path();
  ASSERT_TRUE(testapp::fillProgramFolder(root));
  const QStringList codecs{"-c:v", "mpeg4", "-c:a", "aac"};
  ASSERT_TRUE(testmedia::makeClip(root + "/one.mp4", 1.0, 160, 120, 25, true, codecs));
  ASSERT_TRUE(testmedia::makeClip(root + "/two.mp4", 1.0, 320, 240, 25, true, codecs));
  setProgramFolderOverride(root);

  {
    TForm1 form;
    ASSERT_EQ(form.FormCreate(), StartupFailure::None);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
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
    QTRY_VERIFY_WITH_TIMEOUT(ui.menu()->model().unfoldFinished(), 5000);
    // Page "Video", hovering its third tile.
    QWidget* surface = ui.menu()->surface();
    QTest::mouseMove(surface, QPoint(77 * 7 + 30, 15));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(77 * 7 + 30, 15));
    QTRY_VERIFY_WITH_TIMEOUT(ui.menu()->model().unfoldFinished(), 5000);
    const MenuTile tile = ui.menu()->model().currentTiles()[2];
    QTest::mouseMove(surface, tile.home.center());
    QTest::qWait(30);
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
    QTest::qWait(30);
    EXPECT_TRUE(ui.panel()->Video_size1->isVisible());
    saveScreenshot(&form, "main-window-expanded.png");
  }
  setProgramFolderOverride(QString());
}

}  // namespace
