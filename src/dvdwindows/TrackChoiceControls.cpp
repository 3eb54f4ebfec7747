/*
 * Carries the choices made in the track panel into the current row. The panel's signals name a
 * track or an entry; the handlers here fetch the current row anew, change it, and call changed(),
 * which renews the button text and an open panel from the row and then tells the listeners. The
 * row is thus the one place a choice is kept, and the panel merely mirrors it.
 */
#include "dvdwindows/TrackChoiceControls.h"

#include "dvdtitles/DvdTitleTracks.h"
#include "dvdtitles/TrackListChoice.h"
#include "dvdwindows/TrackListPanel.h"
#include "sources/ItemList.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace ferrowind {

namespace {

// After the audio language list on the panel's last row.
constexpr QRect kTracksButton(616, 644, 148, 22);

}  // namespace

TrackChoiceControls::TrackChoiceControls(QWidget* form, ItemList& items) : QObject(form), m_items(items) {
  Tracks_button = new QPushButton(QStringLiteral("Tracks"), form);
  Tracks_button->setGeometry(kTracksButton);
  // Disabled until followRow() brings a row.
  Tracks_button->setEnabled(false);
  TrackLists = new TrackListPanel(form);
  TrackLists->hide();
  connect(Tracks_button, &QPushButton::clicked, this, &TrackChoiceControls::showLists);

  connect(TrackLists, &TrackListPanel::soundToggled, this, [this](int number) {
    if (TDVDItem* row = m_items.current()) row->AudioTracks = toggledTrack(row->AudioTracks, number);
    changed(false, number);
  });
  connect(TrackLists, &TrackListPanel::soundMoved, this, [this](int number, int step) {
    if (TDVDItem* row = m_items.current()) row->AudioTracks = movedTrack(row->AudioTracks, number, step);
    // Passing the number keeps the moved track selected after the lists are rebuilt, so it can be
    // moved again with the next click.
    changed(false, number);
  });
  connect(TrackLists, &TrackListPanel::subtitleToggled, this, [this](int number) {
    if (TDVDItem* row = m_items.current()) row->SubtitleTracks = toggledTrack(row->SubtitleTracks, number);
    changed(false);
  });
  connect(TrackLists, &TrackListPanel::burnChosen, this, [this](int entry) {
    TDVDItem* row = m_items.current();
    if (!row) return;
    chooseBurn(*row, entry);
    // True only for a row with a title number above 0, that is, when the burn choice concerns a
    // DVD title.
    changed(row->TitleNumber > 0);
  });
  connect(TrackLists, &TrackListPanel::chaptersChosen, this, [this](bool on) {
    // The panel reports chapters as wanted, while the row stores them as switched off, hence the
    // inversion.
    if (TDVDItem* row = m_items.current()) row->ChaptersOff = !on;
    changed(false);
  });
  connect(TrackLists, &TrackListPanel::allLanguagesChosen, this, &TrackChoiceControls::chooseAllLanguages);
}

void TrackChoiceControls::followRow(const TDVDItem* row) {
  Tracks_button->setEnabled(row != nullptr);
  Tracks_button->setText(row ? trackChoiceCaption(*row) : QStringLiteral("Tracks"));
  if (!row) {
    // Without a row the open lists would show tracks that no choice could be written to. A hidden
    // panel is not refreshed below, as showLists() fills it on opening.
    TrackLists->hide();
  } else if (TrackLists->isVisible()) {
    TrackLists->showRow(*row, itemSourceTracks(*row));
  }
}

void TrackChoiceControls::showLists() {
  const TDVDItem* row = m_items.current();
  if (!row) return;
  TrackLists->showRow(*row, itemSourceTracks(*row));
  // Sized after filling and before placing, because the position is worked out from the panel's
  // width and height.
  TrackLists->adjustSize();
  // Above the button, which sits on the window's last row.
  const QPoint corner = Tracks_button->mapToGlobal(QPoint(0, 0));
  // Right edges are aligned: a button at x 616, 148 wide, with a panel 400 wide gives 364. Near
  // the screen's left or top edge the position stops at 0.
  TrackLists->move(std::max(0, corner.x() + Tracks_button->width() - TrackLists->width()),
                   std::max(0, corner.y() - TrackLists->height()));
  TrackLists->show();
}

void TrackChoiceControls::chooseAllLanguages() {
  TDVDItem* row = m_items.current();
  if (!row) return;
  keepAllLanguages(*row, itemSourceTracks(*row));
  changed(false);
}

// Must run after the row was changed, since text and lists are read back from it. A selectedSound
// of 0 selects no sound line.
void TrackChoiceControls::changed(bool titleSubtitle, int selectedSound) {
  const TDVDItem* row = m_items.current();
  if (!row) return;
  Tracks_button->setText(trackChoiceCaption(*row));
  if (TrackLists->isVisible()) TrackLists->showRow(*row, itemSourceTracks(*row), selectedSound);
  emit choiceChanged(titleSubtitle);
}

}  // namespace ferrowind
