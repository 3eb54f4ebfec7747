// The current row's track menu, driven as a person drives it.
#include "dvdwindows/TrackChoiceControls.h"
#include "sources/ItemList.h"
#include "support/TestApp.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

QAction* actionNamed(QMenu* menu, const QString& prefix) {
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(prefix)) return action;
  }
  return nullptr;
}

// The menu as it opens: the checks follow the row.
void openMenu(QMenu* menu) { emit menu->aboutToShow(); }

TEST(TrackChoice, TheMenuKeepsChecksInOrderBurnsChaptersAndAllLanguages) {
  testapp::application();
  QWidget form;
  form.resize(877, 700);
  ItemList items;
  TDVDItem& file = items.addNew();
  file.SourceProbe = KnownInput{};
  SourceTracks& tracks = file.SourceProbe->facts.tracks;
  tracks.audio = {{1, "aac", 2, 48000, "eng", "English", true, false},
                       {2, "aac", 2, 48000, "fra", "French", false, false},
                       {3, "ac3", 6, 48000, "deu", "", false, false}};
  tracks.subtitles = {{4, "subrip", false, "eng", "", false, true}};
  items.setCurrentRow(0);
  TrackChoiceControls controls(&form, items);
  int changes = 0;
  QObject::connect(&controls, &TrackChoiceControls::choiceChanged, [&] { ++changes; });
  EXPECT_FALSE(controls.Tracks_button->isEnabled());
  controls.followRow(items.current());
  EXPECT_TRUE(controls.Tracks_button->isEnabled());
  EXPECT_EQ(controls.Tracks_button->text(), "Tracks: default");

  openMenu(controls.TracksMenu);
  QAction* french = actionNamed(controls.TracksMenu, "2  fra  aac  2 ch");
  QAction* german = actionNamed(controls.TracksMenu, "3  deu  ac3  6 ch");
  ASSERT_TRUE(french && german);
  EXPECT_TRUE(french->text().endsWith("\"French\""));
  german->trigger();
  french->trigger();
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{3, 2}));
  openMenu(controls.TracksMenu);
  EXPECT_TRUE(actionNamed(controls.TracksMenu, "3  deu")->isChecked());
  EXPECT_FALSE(actionNamed(controls.TracksMenu, "1  eng  aac")->isChecked());
  actionNamed(controls.TracksMenu, "3  deu")->trigger();
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{2}));

  QAction* burnMenu = actionNamed(controls.TracksMenu, "Burn into the picture");
  ASSERT_TRUE(burnMenu && burnMenu->menu());
  actionNamed(burnMenu->menu(), "1  eng  subrip")->trigger();
  EXPECT_EQ(file.BurnSubtitle, 1);
  actionNamed(controls.TracksMenu, "Write chapters")->trigger();
  EXPECT_TRUE(file.ChaptersOff);

  actionNamed(controls.TracksMenu, "All languages")->trigger();
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(file.SubtitleTracks, (std::vector<int>{1}));
  EXPECT_EQ(controls.Tracks_button->text(), "Tracks: 3 sound, 1 sub, burnt");
  EXPECT_EQ(changes, 6);

  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    openMenu(controls.TracksMenu);
    controls.TracksMenu->grab().save(folder + "/track-menu.png");
  }

  controls.followRow(nullptr);
  EXPECT_FALSE(controls.Tracks_button->isEnabled());
}

}  // namespace
