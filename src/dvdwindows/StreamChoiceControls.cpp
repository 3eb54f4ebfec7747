/*
 * Keeps two combo boxes and a check box in step with the current row of the item list, in both
 * directions. followRow, showFileChoices and clearChoices load the controls, while the change
 * handlers write the user's pick into m_items.current() and emit choiceChanged. Refilling a combo
 * fires the same index signal as a pick by the user, so the loaders hold m_filling while they work
 * and the combo handlers return when it is set. The check box needs no such guard: it is connected
 * to clicked, which setChecked does not emit.
 */
#include "dvdwindows/StreamChoiceControls.h"

#include "controls/SkinCombo.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "sources/ItemList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QWidget>

namespace ferrowind {

namespace {

// Beside the volume on the panel's last row, and the merge box's neighbour.
constexpr int kRow = 644;
constexpr int kRowHeight = 22;
// Each list starts where its label ends: 230 + 50 = 280 and 416 + 64 = 480.
constexpr QRect kSubtitleLabel(230, kRow, 50, kRowHeight);
constexpr QRect kSubtitleList(280, kRow, 126, kRowHeight);
constexpr QRect kLanguageLabel(416, kRow, 64, kRowHeight);
constexpr QRect kLanguageList(480, kRow, 126, kRowHeight);
constexpr QRect kDeinterlaceBox(310, 468, 120, 20);

// The order matters: a file row stores the position in this list as its SubtitleChoice, 0 for
// keeping and 1 for disabling.
const QStringList kFileSubtitleEntries{QStringLiteral("Keep original"), QStringLiteral("Disable")};

void selectEntry(QComboBox* combo, int entry) {
  // An entry outside the list falls back to the first: with 2 entries, both -1 and 5 select 0. An
  // empty combo stays without a selection.
  combo->setCurrentIndex(entry >= 0 && entry < combo->count() ? entry : 0);
}

}  // namespace

StreamChoiceControls::StreamChoiceControls(QWidget* form, ItemList& items) : QObject(form), m_items(items) {
  SubtitleLabel = new QLabel(QStringLiteral("Subtitle:"), form);
  SubtitleLabel->setGeometry(kSubtitleLabel);
  Subtitle_item = new SkinCombo(form);
  Subtitle_item->setObjectName(QStringLiteral("Subtitle_item"));
  Subtitle_item->setGeometry(kSubtitleList);
  LanguageLabel = new QLabel(QStringLiteral("Language:"), form);
  LanguageLabel->setGeometry(kLanguageLabel);
  audiochannels_item = new SkinCombo(form);
  audiochannels_item->setObjectName(QStringLiteral("audiochannels_item"));
  audiochannels_item->setGeometry(kLanguageList);
  Deinterlace_check = new QCheckBox(QStringLiteral("Deinterlace"), form);
  Deinterlace_check->setObjectName(QStringLiteral("Deinterlace_check"));
  Deinterlace_check->setGeometry(kDeinterlaceBox);
  setEnabledAll(false, false, false);

  connect(Subtitle_item, &QComboBox::currentIndexChanged, this, &StreamChoiceControls::Subtitle_itemChange);
  connect(audiochannels_item, &QComboBox::currentIndexChanged, this, &StreamChoiceControls::audiochannels_itemChange);
  connect(Deinterlace_check, &QCheckBox::clicked, this, &StreamChoiceControls::Deinterlace_checkClick);
}

void StreamChoiceControls::setEnabledAll(bool subtitle, bool audio, bool deinterlace) {
  Subtitle_item->setEnabled(subtitle);
  audiochannels_item->setEnabled(audio);
  Deinterlace_check->setEnabled(deinterlace);
}

// Callers set m_filling first, because clear(), addItems() and selectEntry() can each change the
// current index and so reach the handlers.
void StreamChoiceControls::fillTitleLists(const TDVDItem& title, int subtitleEntry, int audioEntry) {
  Subtitle_item->clear();
  Subtitle_item->addItems(subtitleEntries(title.TitleInfo));
  selectEntry(Subtitle_item, subtitleEntry);
  audiochannels_item->clear();
  audiochannels_item->addItems(audioEntries(title.TitleInfo));
  selectEntry(audiochannels_item, audioEntry);
}

void StreamChoiceControls::showFileChoices(const TDVDItem& row) {
  m_filling = true;
  Subtitle_item->clear();
  Subtitle_item->addItems(kFileSubtitleEntries);
  selectEntry(Subtitle_item, row.SubtitleChoice);
  audiochannels_item->clear();
  Deinterlace_check->setChecked(false);
  setEnabledAll(true, false, false);
  m_filling = false;
}

void StreamChoiceControls::followRow(const TDVDItem& row, bool dvdMode) {
  if (!dvdMode) {
    showFileChoices(row);
    return;
  }
  m_filling = true;
  fillTitleLists(row, row.SubtitleChoice, row.AudioTrackChoice);
  Deinterlace_check->setChecked(row.Deinterlace);
  setEnabledAll(true, true, true);
  m_filling = false;
}

void StreamChoiceControls::clearChoices() {
  m_filling = true;
  Subtitle_item->clear();
  audiochannels_item->clear();
  Deinterlace_check->setChecked(false);
  setEnabledAll(false, false, false);
  m_filling = false;
}

void StreamChoiceControls::Subtitle_itemChange() {
  TDVDItem* item = m_items.current();
  // An emptied combo has the index -1, which must not be stored as a choice.
  if (m_filling || Subtitle_item->count() == 0 || !item) return;
  const int entry = Subtitle_item->currentIndex();
  // A DVD title's pick goes through chooseSubtitle, while a file row keeps the plain list
  // position. The same mode decides below whether the preview has to reopen.
  if (m_items.dvdMode()) {
    chooseSubtitle(*item, entry);
  } else {
    item->SubtitleChoice = entry;
  }
  emit choiceChanged(m_items.dvdMode());
}

void StreamChoiceControls::audiochannels_itemChange() {
  TDVDItem* item = m_items.current();
  if (m_filling || audiochannels_item->count() == 0 || !item) return;
  // No test of the mode is needed here: showFileChoices leaves the audio list empty, so for a file
  // row the count test above has already returned.
  chooseAudio(*item, audiochannels_item->currentIndex());
  emit choiceChanged(true);
}

void StreamChoiceControls::Deinterlace_checkClick() {
  TDVDItem* item = m_items.current();
  if (m_items.isEmpty() || !item) return;
  item->Deinterlace = Deinterlace_check->isChecked();
  // Unlike a new audio track, this change does not ask for the preview to be reopened.
  emit choiceChanged(false);
}

}  // namespace ferrowind
