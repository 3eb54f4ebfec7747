#include "dvdwindows/TrackChoiceControls.h"

#include "dvdtitles/DvdTitleTracks.h"
#include "sources/ItemList.h"

#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace ferrowind {

namespace {

// After the audio language list on the panel's last row.
constexpr QRect kTracksButton(616, 644, 148, 22);

bool contains(const std::vector<int>& numbers, int number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

TrackChoiceControls::TrackChoiceControls(QWidget* form, ItemList& items) : QObject(form), m_items(items) {
  Tracks_button = new QPushButton(QStringLiteral("Tracks"), form);
  Tracks_button->setGeometry(kTracksButton);
  TracksMenu = new QMenu(Tracks_button);
  Tracks_button->setMenu(TracksMenu);
  Tracks_button->setEnabled(false);
  connect(TracksMenu, &QMenu::aboutToShow, this, &TrackChoiceControls::fillMenu);
}

void TrackChoiceControls::showCaption(const TDVDItem* row) {
  if (!row) {
    Tracks_button->setText(QStringLiteral("Tracks"));
    return;
  }
  QString caption = row->AudioTracks.empty() ? QStringLiteral("Tracks: default")
                                             : QStringLiteral("Tracks: %1 sound").arg(row->AudioTracks.size());
  if (!row->SubtitleTracks.empty()) caption += QStringLiteral(", %1 sub").arg(row->SubtitleTracks.size());
  if (row->BurnSubtitle > 0) caption += QStringLiteral(", burnt");
  Tracks_button->setText(caption);
}

void TrackChoiceControls::followRow(const TDVDItem* row) {
  Tracks_button->setEnabled(row != nullptr);
  showCaption(row);
}

void TrackChoiceControls::chooseAllLanguages() {
  TDVDItem* row = m_items.current();
  if (!row) return;
  const SourceTracks tracks = itemSourceTracks(*row);
  row->AudioTracks = everyTrack(int(tracks.audio.size()));
  row->SubtitleTracks = everyTrack(int(tracks.subtitles.size()));
  showCaption(row);
  emit choiceChanged();
}

void TrackChoiceControls::fillMenu() {
  TracksMenu->clear();
  TDVDItem* row = m_items.current();
  if (!row) return;
  const SourceTracks tracks = itemSourceTracks(*row);
  const auto changed = [this] {
    showCaption(m_items.current());
    emit choiceChanged();
  };

  TracksMenu->addAction(QStringLiteral("Sound tracks kept:"))->setEnabled(false);
  if (tracks.audio.empty()) TracksMenu->addAction(QStringLiteral("None in the source"))->setEnabled(false);
  for (size_t i = 0; i < tracks.audio.size(); ++i) {
    const int number = int(i) + 1;
    QAction* action = TracksMenu->addAction(audioTrackEntry(tracks.audio[i], number));
    action->setCheckable(true);
    action->setChecked(contains(row->AudioTracks, number));
    connect(action, &QAction::triggered, this, [this, number, changed] {
      if (TDVDItem* item = m_items.current()) item->AudioTracks = toggledTrack(item->AudioTracks, number);
      changed();
    });
  }
  TracksMenu->addSeparator();
  TracksMenu->addAction(QStringLiteral("Subtitle tracks kept:"))->setEnabled(false);
  if (tracks.subtitles.empty()) TracksMenu->addAction(QStringLiteral("None in the source"))->setEnabled(false);
  for (size_t i = 0; i < tracks.subtitles.size(); ++i) {
    const int number = int(i) + 1;
    QAction* action = TracksMenu->addAction(subtitleTrackEntry(tracks.subtitles[i], number));
    action->setCheckable(true);
    action->setChecked(contains(row->SubtitleTracks, number));
    connect(action, &QAction::triggered, this, [this, number, changed] {
      if (TDVDItem* item = m_items.current()) item->SubtitleTracks = toggledTrack(item->SubtitleTracks, number);
      changed();
    });
  }
  // A title's burnt subtitle is the subtitle list's choice.
  if (row->TitleNumber == 0 && !tracks.subtitles.empty()) {
    QMenu* burn = TracksMenu->addMenu(QStringLiteral("Burn into the picture"));
    for (int number = 0; number <= int(tracks.subtitles.size()); ++number) {
      QAction* action = burn->addAction(number == 0 ? QStringLiteral("None")
                                                    : subtitleTrackEntry(tracks.subtitles[size_t(number - 1)], number));
      action->setCheckable(true);
      action->setChecked(row->BurnSubtitle == number);
      connect(action, &QAction::triggered, this, [this, number, changed] {
        if (TDVDItem* item = m_items.current()) item->BurnSubtitle = number;
        changed();
      });
    }
  }
  TracksMenu->addSeparator();
  QAction* chapters = TracksMenu->addAction(QStringLiteral("Write chapters"));
  chapters->setCheckable(true);
  chapters->setChecked(!row->ChaptersOff);
  connect(chapters, &QAction::triggered, this, [this, changed](bool on) {
    if (TDVDItem* item = m_items.current()) item->ChaptersOff = !on;
    changed();
  });
  connect(TracksMenu->addAction(QStringLiteral("All languages")), &QAction::triggered, this,
          &TrackChoiceControls::chooseAllLanguages);
}

}  // namespace ferrowind
