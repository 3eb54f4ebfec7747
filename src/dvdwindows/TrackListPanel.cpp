/*
 * Shows a row's tracks as checkable lists and turns what the person does into signals, without
 * touching the row. showRow() rebuilds every control from the row, with m_filling set so that the
 * changes it makes itself are not reported as choices. Each list entry carries its track number,
 * and the signals for sound and subtitle tracks pass that number, not the line's position.
 */
#include "dvdwindows/TrackListPanel.h"

#include "dvdtitles/TrackListChoice.h"
#include "sources/TDVDItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ferrowind {
namespace {

// Lines can be reordered, so the track number travels with the entry.
constexpr int kNumberRole = Qt::UserRole;

void fillList(QListWidget* list, const std::vector<TrackListLine>& lines, const QString& empty, int selected) {
  list->clear();
  for (const TrackListLine& line : lines) {
    // Constructing the entry with the list appends it at once, so the settings below already raise
    // itemChanged; callers need m_filling set.
    auto* entry = new QListWidgetItem(line.text, list);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setCheckState(line.kept ? Qt::Checked : Qt::Unchecked);
    entry->setData(kNumberRole, line.number);
    if (line.number == selected) list->setCurrentItem(entry);
  }
  if (lines.empty()) {
    auto* entry = new QListWidgetItem(empty, list);
    // The placeholder can be neither selected nor checked, and it has no number, which reads back
    // as 0.
    entry->setFlags(Qt::NoItemFlags);
  }
}

}  // namespace

// As a popup the panel closes when the person clicks outside it.
TrackListPanel::TrackListPanel(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Sound tracks kept, in output order:"), this), 0, 0, 1, 2);
  SoundList = new QListWidget(this);
  // Spans two rows, so that Earlier and Later meet at the middle of its right side.
  grid->addWidget(SoundList, 1, 0, 2, 1);
  Earlier_button = new QPushButton(QStringLiteral("Earlier"), this);
  Later_button = new QPushButton(QStringLiteral("Later"), this);
  grid->addWidget(Earlier_button, 1, 1, Qt::AlignBottom);
  grid->addWidget(Later_button, 2, 1, Qt::AlignTop);
  grid->addWidget(new QLabel(QStringLiteral("Subtitle tracks kept:"), this), 3, 0, 1, 2);
  SubtitleList = new QListWidget(this);
  grid->addWidget(SubtitleList, 4, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Burn into the picture:"), this), 5, 0, 1, 2);
  Burn_choice = new QComboBox(this);
  grid->addWidget(Burn_choice, 6, 0, 1, 2);
  Chapters_check = new QCheckBox(QStringLiteral("Write chapters"), this);
  grid->addWidget(Chapters_check, 7, 0);
  AllLanguages_button = new QPushButton(QStringLiteral("All languages"), this);
  grid->addWidget(AllLanguages_button, 7, 1);
  // A few lines each; more scroll.
  SoundList->setMinimumWidth(300);
  SoundList->setFixedHeight(110);
  SubtitleList->setFixedHeight(90);

  connect(SoundList, &QListWidget::itemChanged, this, [this](QListWidgetItem* entry) {
    if (!m_filling) emit soundToggled(entry->data(kNumberRole).toInt());
  });
  connect(SubtitleList, &QListWidget::itemChanged, this, [this](QListWidgetItem* entry) {
    if (!m_filling) emit subtitleToggled(entry->data(kNumberRole).toInt());
  });
  connect(Earlier_button, &QPushButton::clicked, this, [this] {
    // 0 means that no track line is current, and then nothing is moved.
    if (selectedSound() > 0) emit soundMoved(selectedSound(), -1);
  });
  connect(Later_button, &QPushButton::clicked, this, [this] {
    if (selectedSound() > 0) emit soundMoved(selectedSound(), 1);
  });
  // Needs no m_filling test: activated comes only from the person's choice, not from
  // setCurrentIndex().
  connect(Burn_choice, &QComboBox::activated, this, [this](int entry) { emit burnChosen(entry); });
  connect(Chapters_check, &QCheckBox::toggled, this, [this](bool on) {
    // Unlike activated, toggled is also raised by setChecked() in showRow().
    if (!m_filling) emit chaptersChosen(on);
  });
  connect(AllLanguages_button, &QPushButton::clicked, this, &TrackListPanel::allLanguagesChosen);
}

int TrackListPanel::selectedSound() const {
  const QListWidgetItem* entry = SoundList->currentItem();
  return entry ? entry->data(kNumberRole).toInt() : 0;
}

void TrackListPanel::showRow(const TDVDItem& row, const SourceTracks& tracks, int selectedSound) {
  // Stays set until the last control is filled; otherwise filling would send toggles back to the
  // owner and change the row being shown.
  m_filling = true;
  fillList(SoundList, soundListLines(row, tracks), QStringLiteral("None in the source"), selectedSound);
  fillList(SubtitleList, subtitleListLines(row, tracks), QStringLiteral("None in the source"), 0);
  Burn_choice->clear();
  Burn_choice->addItems(burnEntries(tracks));
  // The index is set after the entries are added, as an empty box has no entry to select.
  Burn_choice->setCurrentIndex(burnEntryOf(row));
  // With no subtitle track there is nothing to burn in, so the box is shown but cannot be opened.
  Burn_choice->setEnabled(!tracks.subtitles.empty());
  Chapters_check->setChecked(!row.ChaptersOff);
  m_filling = false;
}

}  // namespace ferrowind
