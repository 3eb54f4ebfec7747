// The current row's track lists, driven as a person drives them.
#include "dvdwindows/TrackChoiceControls.h"
#include "dvdwindows/TrackListPanel.h"
#include "sources/ItemList.h"
#include "support/TestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Cuts each line down to number and language: "2  fra  aac  2 ch" splits at the double spaces, and
// fields 0 to 1 give "2  fra". With keptOnly, unticked lines are left out.
QStringList linesOf(QListWidget* list, bool keptOnly = false) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) {
    if (!keptOnly || list->item(i)->checkState() == Qt::Checked) lines << list->item(i)->text().section("  ", 0, 1);
  }
  return lines;
}

// Finds a line by how its text begins, because its row changes whenever the kept order does.
// Returns null when no line matches.
QListWidgetItem* lineStarting(QListWidget* list, const QString& prefix) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().startsWith(prefix)) return list->item(i);
  }
  return nullptr;
}

void toggle(QListWidget* list, const QString& prefix) {
  QListWidgetItem* line = lineStarting(list, prefix);
  // This ends only the helper, not the calling test, which goes on to its own checks with the
  // failure recorded.
  ASSERT_NE(line, nullptr) << prefix.toStdString();
  line->setCheckState(line->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

TEST(TrackChoice, TheListsKeepTracksInOutputOrderBurnChaptersAndAllLanguages) {
  testapp::application();
  QWidget form;
  form.resize(877, 700);
  ItemList items;
  TDVDItem& file = items.addNew();
  // The probe has to exist before the reference below is taken, since the tracks live inside it.
  file.SourceProbe = KnownInput{};
  SourceTracks& tracks = file.SourceProbe->facts.tracks;
  tracks.audio = {{1, "aac", 2, 48000, "eng", "English", true, false},
                  {2, "aac", 2, 48000, "fra", "French", false, false},
                  {3, "ac3", 6, 48000, "deu", "", false, false}};
  tracks.subtitles = {{4, "subrip", false, "eng", "", false, true}};
  items.setCurrentRow(0);
  TrackChoiceControls controls(&form, items);
  TrackListPanel* lists = controls.TrackLists;
  int changes = 0;
  QObject::connect(&controls, &TrackChoiceControls::choiceChanged, [&](bool titleSubtitle) {
    // A file's choices must report false; true is for a title's subtitle, as the next test shows.
    EXPECT_FALSE(titleSubtitle);
    ++changes;
  });
  // A current row in the item list is not enough. The controls stay disabled until followRow hands
  // them the item.
  EXPECT_FALSE(controls.Tracks_button->isEnabled());
  controls.followRow(items.current());
  EXPECT_TRUE(controls.Tracks_button->isEnabled());
  EXPECT_EQ(controls.Tracks_button->text(), "Tracks: default");

  form.show();
  controls.Tracks_button->click();
  ASSERT_TRUE(lists->isVisible());
  EXPECT_EQ(linesOf(lists->SoundList), (QStringList{"1  eng", "2  fra", "3  deu"}));
  EXPECT_TRUE(lineStarting(lists->SoundList, "2  fra  aac  2 ch")->text().endsWith("\"French\""));
  // No track is kept at first, so ticking 3 and then 2 stores {3, 2}, the order of ticking and not
  // that of the source.
  toggle(lists->SoundList, "3  deu");
  toggle(lists->SoundList, "2  fra");
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{3, 2}));
  // The list shows the output order: kept tracks first.
  EXPECT_EQ(linesOf(lists->SoundList), (QStringList{"3  deu", "2  fra", "1  eng"}));
  // The move button works on the selected line, so the line is selected first. Track 2 then goes
  // ahead of 3.
  lists->SoundList->setCurrentItem(lineStarting(lists->SoundList, "2  fra"));
  lists->Earlier_button->click();
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{2, 3}));
  EXPECT_EQ(linesOf(lists->SoundList, true), (QStringList{"2  fra", "3  deu"}));
  EXPECT_EQ(lists->SoundList->currentItem()->text().section("  ", 0, 1), "2  fra") << "the moved line stays selected";
  toggle(lists->SoundList, "3  deu");
  // Unticking removes just that track and leaves the other one kept.
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{2}));

  toggle(lists->SubtitleList, "1  eng  subrip");
  EXPECT_EQ(file.SubtitleTracks, (std::vector<int>{1}));
  // One entry for "None" and one for the only subtitle, so index 1 is subtitle 1.
  ASSERT_EQ(lists->Burn_choice->count(), 2);
  lists->Burn_choice->setCurrentIndex(1);
  // Qt sends activated only when a person picks an entry, not on setCurrentIndex, so the test
  // sends it itself.
  emit lists->Burn_choice->activated(1);
  EXPECT_EQ(file.BurnSubtitle, 1);
  lists->Chapters_check->click();
  EXPECT_TRUE(file.ChaptersOff);

  // Replaces the kept sounds {2} with all three in source order. The burn choice made before
  // stays, as the caption below shows.
  lists->AllLanguages_button->click();
  EXPECT_EQ(file.AudioTracks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(file.SubtitleTracks, (std::vector<int>{1}));
  EXPECT_EQ(controls.Tracks_button->text(), "Tracks: 3 sound, 1 sub, burnt");
  EXPECT_EQ(linesOf(lists->SoundList, true), (QStringList{"1  eng", "2  fra", "3  deu"}));
  // Three sound ticks, one move, one subtitle tick, the burn choice, the chapters box and "all
  // languages" make 8. The last one writes two lists but is told once.
  EXPECT_EQ(changes, 8);

  // The picture is written only when this variable names a folder, so an ordinary run leaves no
  // files behind.
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    lists->grab().save(folder + "/track-lists.png");
  }

  // With no row to follow, the open panel has to close as well, or it would go on showing the
  // tracks of an item that is no longer followed.
  controls.followRow(nullptr);
  EXPECT_FALSE(controls.Tracks_button->isEnabled());
  EXPECT_FALSE(lists->isVisible());
}

// A title's burnt subtitle is its subtitle list's choice, which the window
// is told of.
TEST(TrackChoice, ATitlesBurnIsItsSubtitleChoice) {
  testapp::application();
  QWidget form;
  ItemList items;
  TDVDItem& title = items.addNew();
  title.TitleNumber = 1;
  title.TitleInfo.SubtitleStreamCount = 2;
  title.TitleInfo.SubtitleStreams[0].StreamId = 0x20;
  title.TitleInfo.SubtitleStreams[1].StreamId = 0x21;
  items.setCurrentRow(0);
  TrackChoiceControls controls(&form, items);
  controls.followRow(items.current());
  // Starts false, so only a signal carrying true can make the check below pass.
  bool titleSubtitle = false;
  QObject::connect(&controls, &TrackChoiceControls::choiceChanged, [&](bool told) { titleSubtitle = told; });
  form.show();
  controls.Tracks_button->click();
  // The two lines come from the title's own stream table; this item has no probe.
  EXPECT_EQ(controls.TrackLists->SubtitleList->count(), 2);
  // Sent without setting the box's index first, so the entry number must be taken from the signal.
  // Entry 2 is the second stream, with id 0x21.
  emit controls.TrackLists->Burn_choice->activated(2);
  EXPECT_EQ(title.SubtitleId, 0x21);
  EXPECT_EQ(title.SubtitleChoice, 2);
  EXPECT_TRUE(titleSubtitle);
  // No sound or subtitle list was chosen, so "default" stays and only the burn is added.
  EXPECT_EQ(controls.Tracks_button->text(), "Tracks: default, burnt");
}

}  // namespace
