// The profile bar, the menu and the parameter panel driven through their
// widgets: presses on the bar and the tiles, choices in the combos.
#include "common/ProgramFolder.h"
#include "controls/TForm_wait.h"
#include "profiles/FormatCatalogue.h"
#include "profiles/ProfileLists.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/art/ProfileArt.h"
#include "profilemenu/ProfileBar.h"
#include "profiles/ProfileChoice.h"
#include "profilemenu/ProfileMenu.h"
#include "profilemenu/ProfileUi.h"
#include "settings/AppSettings.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include "support/ShippedCatalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ferrowind;

namespace {

using testcatalogue::shippedCatalogue;

// Builds the expected or starting slots: the given values come first and the rest is -1, which
// stands for an empty slot. A -1 may also be given to place a hole. The list must not be longer
// than `RecentSlots`.
RecentSlots slotsOf(std::initializer_list<int> front) {
  RecentSlots recent;
  recent.fill(-1);
  int n = 0;
  for (int v : front) recent[size_t(n++)] = v;
  return recent;
}

// A main-window-sized host with the profile controls on it, a wait window,
// and a program folder of its own for Se001.ini. Repaints the items ask of
// the list are counted.
class ProfileWindow : public ::testing::Test {
 protected:
  // The application must exist before any widget, and the folder override must be set before
  // settings are read or written, so that each test works on its own temporary folder.
  void SetUp() override {
    testapp::application();
    ASSERT_TRUE(m_dir.isValid());
    setProgramFolderOverride(m_dir.path());
    // The tests use fixed catalogue indices such as 12 and 20 and whole menu pages, which a short
    // catalogue could not fill.
    ASSERT_GE(shippedCatalogue().size(), 30u);
  }
  // The controls were given a reference to the wait window, so the form goes first and the wait
  // window after it. `m_ui` is just cleared here, not deleted. The folder override is lifted last,
  // when no control can use it any more.
  void TearDown() override {
    m_ui = nullptr;
    m_form.reset();
    m_wait.reset();
    setProgramFolderOverride(QString());
  }

  // Tests that need certain recent slots or a default profile write them before calling this,
  // because the menu is built here.
  void createWindow(int currentProfile) {
    // `ProfileUi` works on this member itself, so a test can read the chosen profile back from
    // `m_current`.
    m_current = currentProfile;
    m_form = std::make_unique<QWidget>();
    m_form->setFixedSize(877, 680);
    m_wait = std::make_unique<TForm_wait>();
    auto* menu = new ProfileMenu(m_form.get());
    m_ui = new ProfileUi(ProfileParts{*m_form, *menu, m_items, shippedCatalogue(), m_current, *m_wait});
    // Connected before the menu is built and the profile is shown, so repaints asked for during
    // the set-up are counted too.
    QObject::connect(m_ui, &ProfileUi::itemsChanged, [this] { ++m_listRepaints; });
    m_ui->buildMenu();
    m_ui->showCurrentProfile();
    m_form->show();
    // A failed assertion returns from this helper alone; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  }

  // The row lasts 10000000 microseconds, or 10 s. The sizes and the check mark are left to the
  // test because they decide what a choice does to a row.
  TDVDItem& addItem(int sourceWidth, int sourceHeight, bool checked) {
    TDVDItem& item = m_items.addNew();
    item.SourceWidth = sourceWidth;
    item.SourceHeight = sourceHeight;
    item.Checked = checked;
    item.DurationMicros = 10000000;
    item.SourceBitrate = 800000;
    item.SourceAudioBitrate = 96000;
    return item;
  }

  // Needs at least one row in the list and a hidden wait window, or the click leaves the menu
  // shut. A click on the bar also closes an open menu, so call this when it is closed.
  void openMenu() {
    QTest::mouseClick(m_ui->bar(), Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(m_ui->menu()->isVisible());
  }
  // The pointer is moved to the spot before the press, as a real mouse would be, so the menu has
  // seen it there.
  void pressOnSurface(QPoint pos) {
    QWidget* surface = m_ui->menu()->surface();
    QTest::mouseMove(surface, pos);
    QTest::mouseClick(surface, Qt::LeftButton, {}, pos);
  }
  // The page tabs are 77 pixels wide, and 38 more reaches the middle of one: page 2 is pressed at
  // x = 77 x 2 + 38 = 192.
  void showPage(int page) { pressOnSurface(QPoint(77 * page + 38, 15)); }
  // Keeps the order in which the tiles stand on the page, so the result can be compared with the
  // recent slots.
  std::vector<int> pageProfiles(int page) const {
    std::vector<int> out;
    for (const MenuTile& tile : m_ui->menu()->model().page(page).Tiles) out.push_back(tile.profileIndex);
    return out;
  }
  // A combo signals a change only when its index changes, so choosing the entry already shown
  // would do nothing. A missing text stops here instead of setting index -1, which would clear the
  // selection.
  void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
  }

  QTemporaryDir m_dir;
  ItemList m_items;
  int m_current = 0;
  int m_listRepaints = 0;
  // Declared before the form, so it also outlives the form when the members are destroyed without
  // `TearDown` having cleared them.
  std::unique_ptr<TForm_wait> m_wait;
  std::unique_ptr<QWidget> m_form;
  ProfileUi* m_ui = nullptr;
};

TEST_F(ProfileWindow, ChoosingFromRecentMovesItFirstAndLeavesAHole) {
  const int a = 2, b = 12, c = 20;
  // The slots and the default must be stored before the window is created, so that the menu starts
  // from them.
  writeRecentSlots(slotsOf({a, b, c}));
  settings::setDefaultProfile(a);
  // The middle row is left unchecked, to show further down that a choice reaches it as well.
  for (int k = 0; k < 3; ++k) addItem(640, 360, k != 1);
  createWindow(a);
  openMenu();
  showPage(0);
  ASSERT_EQ(m_ui->menu()->model().currentPage(), 0);
  ASSERT_EQ(pageProfiles(0), (std::vector<int>{a, b, c}));

  pressOnSurface(m_ui->menu()->model().page(0).Tiles[1].home.center());

  // Choosing 12 from 2, 12, 20 puts it in front and moves the others one place on. The place where
  // 12 stood, now the third, becomes -1 and is not closed up, so 20 ends in the fourth slot.
  EXPECT_EQ(readRecentSlots(int(shippedCatalogue().size())), slotsOf({b, a, -1, c}));
  // The page passes over the hole, so the tiles stand side by side although the slots do not.
  EXPECT_EQ(pageProfiles(0), (std::vector<int>{b, a, c}));
  EXPECT_EQ(settings::defaultProfile(int(shippedCatalogue().size())), b);
  EXPECT_EQ(m_current, b);
  IniFile ini = settings::settingsFile();
  EXPECT_EQ(ini.readString(QStringLiteral("LastClick"), QStringLiteral("Root"), QString()), "Recent");
  // What is stored is the profile's index in the catalogue, 12, and not the place of the tile on
  // the page, which was 1.
  EXPECT_EQ(ini.readInteger(QStringLiteral("LastClick"), QStringLiteral("Subitem"), -1), b);

  const TFormat& chosen = shippedCatalogue()[size_t(b)];
  // Every row takes the profile, the unchecked one included.
  for (const auto& item : m_items) {
    EXPECT_EQ(item->ProfileIndex, b);
    EXPECT_EQ(item->ProfileName, chosen.Name);
    EXPECT_EQ(item->OutputWidth, chosen.Width);
    EXPECT_EQ(item->StatusText, "Ready");
    EXPECT_FALSE(item->EstimatedSizeText.isEmpty());
  }
  EXPECT_FALSE(m_ui->menu()->isVisible());
  // The menu's timer has to stop with it, or it would go on firing for a hidden menu.
  EXPECT_FALSE(m_ui->menu()->animationTimer().isActive());
  EXPECT_EQ(m_ui->bar()->profileName(), chosen.Name);
  EXPECT_EQ(m_ui->bar()->category(), chosen.Category);
  EXPECT_EQ(m_ui->bar()->frame(), ProfileBar::kNormalFrame);
  // The panel shows the chosen profile's lists with the last item's values.
  EXPECT_EQ(m_ui->panel()->Video_size1->currentText(),
            QStringLiteral("%1*%2").arg(chosen.Width).arg(chosen.Height));
  EXPECT_EQ(m_ui->panel()->Norm->currentIndex(), chosen.Norm);
}

// The profile is pressed on its size page while it is already the default. It stands second in the
// slots and stays there: choosing the default again does not move it to the front.
TEST_F(ProfileWindow, ChoosingTheCurrentDefaultLeavesTheSlotsAlone) {
  const int current = 12;
  writeRecentSlots(slotsOf({3, current, 20}));
  settings::setDefaultProfile(current);
  addItem(320, 240, true);
  createWindow(current);
  openMenu();
  showPage(2);  // profiles 10..18
  const auto& tiles = m_ui->menu()->model().page(2).Tiles;
  // The tile is looked up by its profile, so the test does not depend on its place on the page.
  const auto tile = std::find_if(tiles.begin(), tiles.end(), [&](const MenuTile& t) { return t.profileIndex == current; });
  ASSERT_NE(tile, tiles.end());
  pressOnSurface(tile->home.center());
  EXPECT_EQ(readRecentSlots(int(shippedCatalogue().size())), slotsOf({3, current, 20}));
  EXPECT_EQ(m_items.at(0)->ProfileIndex, current);
  IniFile ini = settings::settingsFile();
  // The page the press came from is recorded even though the slots were left as they were.
  EXPECT_EQ(ini.readString(QStringLiteral("LastClick"), QStringLiteral("Root"), QString()), "480x320");
  EXPECT_FALSE(m_ui->menu()->isVisible());
}

// A page named by a picture size holds only profiles of that size.
TEST_F(ProfileWindow, SizePagesHoldTheirSize) {
  addItem(320, 240, true);
  createWindow(0);
  openMenu();
  for (int page = 2; page <= 5; ++page) {
    showPage(page);
    const TMYPages& shown = m_ui->menu()->model().page(page);
    // Without this check an empty page would pass, since the loop below would have nothing to look
    // at.
    ASSERT_FALSE(shown.Tiles.empty()) << page;
    for (const MenuTile& tile : shown.Tiles) {
      // The space after the page's caption matters: without it a size whose text merely begins
      // with the same digits would pass as well.
      EXPECT_TRUE(tile.caption.startsWith(shown.Caption + " ")) << tile.caption.toStdString();
    }
  }
}

TEST_F(ProfileWindow, APageOfNineShowsEightThenOne) {
  addItem(320, 240, true);
  createWindow(0);
  openMenu();
  showPage(2);
  const auto& tiles = m_ui->menu()->model().currentTiles();
  ASSERT_EQ(tiles.size(), 9u);
  // Tiles are 95 pixels apart, starting at x = 16. The eighth begins at 16 + 95 x 7 = 681, and the
  // ninth wraps to the next row, 120 pixels further down.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(tiles[size_t(k)].home.topLeft(), QPoint(16 + 95 * k, 40));
  EXPECT_EQ(tiles[8].home.topLeft(), QPoint(16, 160));
  // Let it unfold on its 1 ms timer, then every tile sits at home.
  ASSERT_TRUE(testapp::waitUntil([&] { return m_ui->menu()->model().unfoldFinished(); }));
  EXPECT_TRUE(testapp::waitUntil([&] {
    return std::all_of(tiles.begin(), tiles.end(), [](const MenuTile& tile) { return tile.drawn == tile.home; });
  }));
  // Repeats the check tile by tile, so a failure prints the rectangle that is off, which the wait
  // above cannot do.
  for (const MenuTile& tile : tiles) EXPECT_EQ(tile.drawn, tile.home);
}

// The HD page is full: two rows of eight tiles, each picture its own, saying
// the tile's frame size and format.
TEST_F(ProfileWindow, TheHdPageShowsSixteenTilesThatCanBeToldApart) {
  addItem(320, 240, true);
  createWindow(0);
  openMenu();
  showPage(9);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui->menu()->model().unfoldFinished(); }, 5000));
  const auto& tiles = m_ui->menu()->model().currentTiles();
  ASSERT_EQ(tiles.size(), 16u);
  // The last tile is the eighth of the second row: x = 16 + 95 x 7 = 681, y = 160.
  EXPECT_EQ(tiles[15].home.topLeft(), QPoint(16 + 95 * 7, 160));
  std::vector<QImage> pictures;
  for (const MenuTile& tile : tiles) {
    const QImage picture = profileart::tilePicture(shippedCatalogue()[size_t(tile.profileIndex)].IconName).toImage();
    // Each picture is compared with all those before it, so every pair among the sixteen is
    // covered once.
    for (const QImage& other : pictures) EXPECT_NE(picture, other) << tile.caption.toStdString();
    pictures.push_back(picture);
  }
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  // The pictures are for a person to look at and are saved only when the variable names a folder;
  // the checks above do not depend on it.
  if (!folder.isEmpty()) {
    QTest::qWait(30);
    QDir().mkpath(folder);
    m_ui->menu()->grab().save(folder + "/profile-menu-hd-page.png");
    for (int page : {1, 7, 8, 10}) {
      showPage(page);
      ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui->menu()->model().unfoldFinished(); }, 5000));
      QTest::qWait(30);
      m_ui->menu()->grab().save(folder + QStringLiteral("/profile-menu-page-%1.png").arg(page));
    }
  }
}

TEST_F(ProfileWindow, AnEmptyListShowsTheMessageAndNoMenu) {
  createWindow(0);
  // Must exist before the click, so that the message box is recorded and answered while the click
  // is being handled.
  testapp::BoxAnswerer answerer;
  QTest::mouseClick(m_ui->bar(), Qt::LeftButton, {}, QPoint(100, 10));
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].text, "Please click \"Load DVD or Load Video\" to start.");
  EXPECT_FALSE(m_ui->menu()->isVisible());
}

TEST_F(ProfileWindow, RightButtonAndTheWaitWindowDoNotOpenTheMenu) {
  addItem(320, 240, true);
  createWindow(0);
  QTest::mouseClick(m_ui->bar(), Qt::RightButton, {}, QPoint(100, 10));
  EXPECT_FALSE(m_ui->menu()->isVisible());
  m_wait->show();
  QTest::mouseClick(m_ui->bar(), Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_FALSE(m_ui->menu()->isVisible());
  // The same click opens the menu once the wait window is gone, which shows that it was the wait
  // window that held it back.
  m_wait->close();
  QTest::mouseClick(m_ui->bar(), Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_TRUE(m_ui->menu()->isVisible());
}

TEST_F(ProfileWindow, HoverGrowsTheTileAndTheBorderClosesTheMenu) {
  addItem(320, 240, true);
  createWindow(0);
  openMenu();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui->menu()->model().unfoldFinished(); }, 5000));
  // This is a copy, because the tile in the model changes while it grows and the resting rectangle
  // is needed for comparison.
  const MenuTile first = m_ui->menu()->model().currentTiles()[0];
  QTest::mouseMove(m_ui->menu()->surface(), first.home.center());
  // A hovered tile grows by 5 pixels on each side, so it becomes 10 wider and 10 higher around the
  // same centre.
  const QRect grown = first.home.adjusted(-5, -5, 5, 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui->menu()->model().currentTiles()[0].drawn == grown; }, 2000));
  ASSERT_NE(m_ui->menu()->model().hoveredTile(), nullptr);
  EXPECT_EQ(m_ui->menu()->model().hoveredTile()->caption, first.caption);
  // The border between the panel's edge and the surface.
  QTest::mouseMove(m_ui->menu(), QPoint(3, 150));
  EXPECT_FALSE(m_ui->menu()->isVisible());
  // Closing clears the mark that the pointer was inside, so the next opening starts fresh and does
  // not close at the first touch of the border.
  EXPECT_FALSE(m_ui->menu()->model().pointerHasBeenOver());
}

TEST_F(ProfileWindow, TheBorderDoesNotCloseBeforeThePointerWasInside) {
  addItem(320, 240, true);
  createWindow(0);
  openMenu();
  // The pointer has not been over the surface since the menu opened, so crossing the border must
  // leave it open. Otherwise the menu could vanish while the pointer is still on its way from the
  // bar.
  QTest::mouseMove(m_ui->menu(), QPoint(3, 150));
  EXPECT_TRUE(m_ui->menu()->isVisible());
}

TEST_F(ProfileWindow, EscapeASecondBarClickAndAClickOutsideCloseTheMenuWithoutChoosing) {
  TDVDItem& item = addItem(320, 240, true);
  // The row gets values of its own, so that a profile applied by mistake would show in them.
  item.ProfileIndex = 3;
  item.Extension = ".avi";
  createWindow(0);
  ProfileMenu* menu = m_ui->menu();

  openMenu();
  showPage(1);  // a press inside the menu keeps it open
  EXPECT_TRUE(menu->isVisible());
  QTest::keyClick(menu->surface(), Qt::Key_Escape);
  EXPECT_FALSE(menu->isVisible());

  openMenu();
  // The click must close the menu and leave it closed, not close it and open it again in one go.
  QTest::mouseClick(m_ui->bar(), Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_FALSE(menu->isVisible());

  openMenu();
  QTest::mouseClick(m_form.get(), Qt::LeftButton, {}, QPoint(20, 600));
  EXPECT_FALSE(menu->isVisible());

  // Nothing was chosen: the row keeps its profile and the list was not redrawn.
  EXPECT_EQ(item.ProfileIndex, 3);
  EXPECT_EQ(item.Extension, ".avi");
  EXPECT_EQ(m_listRepaints, 0);
  // Closed, the menu no longer reacts to Escape or clicks elsewhere.
  QTest::mouseClick(m_form.get(), Qt::LeftButton, {}, QPoint(20, 600));
  // The stray click on the form has left nothing behind that would keep the menu from opening; the
  // check is inside `openMenu`.
  openMenu();
}

TEST_F(ProfileWindow, AddedFilesFillAndEnableThePanelAndAnEmptyListDisablesIt) {
  const int current = 3;
  addItem(640, 360, true);
  addItem(320, 240, true);
  createWindow(current);
  const TFormat& profile = shippedCatalogue()[size_t(current)];
  applyProfileToItems(m_items, profile, current);
  // Applying a profile to the rows does not touch the panel. Its controls wait for `filesAdded`.
  for (QWidget* control : m_ui->panel()->controls()) EXPECT_FALSE(control->isEnabled());

  m_ui->filesAdded();
  for (QWidget* control : m_ui->panel()->controls()) EXPECT_TRUE(control->isEnabled());
  EXPECT_EQ(m_ui->panel()->Video_size1->currentText(), QStringLiteral("%1*%2").arg(profile.Width).arg(profile.Height));
  EXPECT_EQ(m_ui->panel()->Norm->currentIndex(), profile.Norm);
  // The new rows took what the panel shows, and the list repaints once.
  for (const auto& item : m_items) EXPECT_EQ(item->StatusText, "Ready");
  // Two rows changed but the list is asked to repaint once, so the signal belongs to the whole
  // step and not to each row.
  EXPECT_EQ(m_listRepaints, 1);

  m_ui->listEmptied();
  for (QWidget* control : m_ui->panel()->controls()) EXPECT_FALSE(control->isEnabled());
}

// Each test starts from rows marked "Finished" and a repaint count of 0. A choice that is written
// back turns the status to "Ready", so the mark shows whether a row was touched.
class ParameterPanelWindow : public ProfileWindow {
 protected:
  // Three rows, the middle one unchecked, and a panel filled from the
  // first profile and the last item.
  void SetUp() override {
    ProfileWindow::SetUp();
    addItem(720, 576, true);
    addItem(1280, 720, false);
    addItem(320, 240, true);
    createWindow(0);
    applyProfileToItems(m_items, shippedCatalogue()[0], 0);
    m_ui->panel()->fill(shippedCatalogue()[0], *m_items.at(2));
    m_ui->panel()->setControlsEnabled(true);
    for (auto& item : m_items) item->StatusText = QStringLiteral("Finished");
    // Cleared last, because the steps above may have asked for repaints that do not belong to the
    // test.
    m_listRepaints = 0;
  }
  ParameterPanel& panel() { return *m_ui->panel(); }
};

// Filling changes the combos, and those changes must not be taken for choices by the user: the
// rows keep their mark and no repaint is asked for.
TEST_F(ParameterPanelWindow, FillingWritesNothingBack) {
  EXPECT_FALSE(panel().filling());
  panel().fill(shippedCatalogue()[1], *m_items.at(2));
  for (const auto& item : m_items) EXPECT_EQ(item->StatusText, "Finished");
  EXPECT_EQ(m_listRepaints, 0);
}

TEST_F(ParameterPanelWindow, SmartFitSizeCopiesEachSourceSize) {
  // Each row takes its own source size, so the results differ: 720 wide for the first, 1280 x 720
  // for the unchecked second, 240 high for the third.
  choose(panel().Video_size1, QStringLiteral("Smart Fit"));
  EXPECT_EQ(m_items.at(0)->OutputWidth, 720);
  EXPECT_EQ(m_items.at(1)->OutputWidth, 1280);
  EXPECT_EQ(m_items.at(1)->OutputHeight, 720);
  EXPECT_EQ(m_items.at(2)->OutputHeight, 240);
  EXPECT_EQ(m_listRepaints, 1);
}

TEST_F(ParameterPanelWindow, ChoicesReachEveryRowCheckedOrNot) {
  struct Case {
    // A pointer to the member rather than to a widget, so the table can be written without a panel
    // and is applied to the current one in the loop.
    QComboBox* ParameterPanel::*combo;
    const char* text;
    std::function<void(const TDVDItem&)> check;
  };
  // The order counts: each choice starts from what the one before it left in the same combo. The
  // texts are turned into stored values, for example "64 kbps" into 64000, "50 %" into 128 and
  // "Smart Fit" for the frame rate into -1.
  const std::vector<Case> cases = {
      // Each entry differs from what the combo shows before, so each is a change.
      {&ParameterPanel::audio_quality1, "64 kbps", [](const TDVDItem& i) { EXPECT_EQ(i.AudioBitrate, 64000); }},
      {&ParameterPanel::audio_quality1, "128 kbps", [](const TDVDItem& i) { EXPECT_EQ(i.AudioBitrate, 128000); }},
      {&ParameterPanel::Video_FrameRate, "Smart Fit", [](const TDVDItem& i) { EXPECT_DOUBLE_EQ(i.FrameRate, -1.0); }},
      {&ParameterPanel::Video_FrameRate, "29.97 fps", [](const TDVDItem& i) { EXPECT_DOUBLE_EQ(i.FrameRate, 29.97); }},
      {&ParameterPanel::Channels, "1 Channel Mono", [](const TDVDItem& i) { EXPECT_EQ(i.ChannelCount, 1); }},
      {&ParameterPanel::Channels, "2 Channels Stereo", [](const TDVDItem& i) { EXPECT_EQ(i.ChannelCount, 2); }},
      {&ParameterPanel::video_quality1, "768 kbps", [](const TDVDItem& i) { EXPECT_EQ(i.VideoBitrate, 768000); }},
      {&ParameterPanel::Audio_SampleRate, "22050 Hz", [](const TDVDItem& i) { EXPECT_EQ(i.SampleRate, 22050); }},
      {&ParameterPanel::Audio_Volume, "50 %", [](const TDVDItem& i) { EXPECT_EQ(i.Volume, 128); }},
      {&ParameterPanel::AspectRatio, "37:20", [](const TDVDItem& i) { EXPECT_EQ(i.AspectText, "37:20"); }},
      {&ParameterPanel::Video_Encoder, "MPEG4", [](const TDVDItem& i) { EXPECT_EQ(i.VideoEncoder, "MPEG4"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The mark is set again for every case, or "Ready" from the case before would let a choice
    // that does nothing pass.
    for (auto& item : m_items) item->StatusText = QStringLiteral("Finished");
    const int repaintsBefore = m_listRepaints;
    choose(panel().*c.combo, QLatin1String(c.text));
    for (const auto& item : m_items) {
      c.check(*item);
      EXPECT_EQ(item->StatusText, "Ready");
    }
    // One choice means one repaint, however many rows it changes.
    EXPECT_EQ(m_listRepaints, repaintsBefore + 1);
  }
}

TEST_F(ParameterPanelWindow, SixChannelsFromAProfileThatOffersThem) {
  const auto& catalogue = shippedCatalogue();
  const auto six = std::find_if(catalogue.begin(), catalogue.end(),
                                [](const TFormat& p) { return p.ChannelsList.contains("6 Channels"); });
  ASSERT_NE(six, catalogue.end());
  // The combo takes its entries from the profile, so the panel must be filled from this one before
  // "6 Channels" can be chosen.
  panel().fill(*six, *m_items.at(2));
  choose(panel().Channels, QStringLiteral("6 Channels"));
  for (const auto& item : m_items) EXPECT_EQ(item->ChannelCount, 6);
}

TEST_F(ParameterPanelWindow, AnItemOfMinusOneSizeSelectsTheFirstEntry) {
  // Moves the combo off the first entry, so that index 0 at the end must come from `fill`. The
  // choice is also written to the rows, which is why the -1 values are set after it.
  panel().Video_size1->setCurrentIndex(2);
  TDVDItem& last = *m_items.at(2);
  last.OutputWidth = -1;
  last.OutputHeight = -1;
  panel().fill(shippedCatalogue()[0], last);
  EXPECT_EQ(panel().Video_size1->currentIndex(), 0);
  EXPECT_EQ(panel().Video_size1->currentText(), splitProfileList(shippedCatalogue()[0].SizeList).value(0));
}

TEST_F(ParameterPanelWindow, VbrShowsItsChoiceOverTheBitRate) {
  EXPECT_FALSE(panel().Vbr_value->isVisible());
  QTest::mouseClick(panel().VBR_CHECK, Qt::LeftButton, {}, QPoint(8, 11));
  ASSERT_TRUE(panel().VBR_CHECK->isChecked());
  EXPECT_TRUE(panel().Vbr_value->isVisible());
  // Both combos have the same position, so the VBR choice covers the bit rate and does not stand
  // beside it.
  EXPECT_EQ(panel().Vbr_value->pos(), QPoint(416, 538));
  EXPECT_EQ(panel().video_quality1->pos(), QPoint(416, 538));
  EXPECT_EQ(panel().Vbr_value->currentText(), "Highest");
  // The point lies inside both combos, and `childAt` returns the topmost visible one, which proves
  // that the VBR choice is in front.
  EXPECT_EQ(m_form->childAt(QPoint(430, 545)), panel().Vbr_value);
  // Ticking the box counts as a choice, so every row is set back to "Ready".
  for (const auto& item : m_items) EXPECT_EQ(item->StatusText, "Ready");
  QTest::mouseClick(panel().VBR_CHECK, Qt::LeftButton, {}, QPoint(8, 11));
  EXPECT_FALSE(panel().Vbr_value->isVisible());
}

TEST_F(ParameterPanelWindow, ConvertComesAliveEvenWhileFilling) {
  // The spy must be in place before `fill`, since the signal is sent while it runs. `changed` gets
  // through during filling, whereas the request to repaint the list does not.
  QSignalSpy changed(&panel(), &ParameterPanel::changed);
  panel().fill(shippedCatalogue()[3], *m_items.at(2));
  EXPECT_GT(changed.count(), 0);
  EXPECT_EQ(m_listRepaints, 0);
}

}  // namespace
