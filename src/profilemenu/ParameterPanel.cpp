/*
 * Builds the row of output parameter controls, fills them from a profile and an item, and writes
 * the user's choices back into the items. Changes in the connected combos run through
 * Video_size1Change, which announces the change and then, unless the panel is filling itself,
 * copies the shown texts into each row. The m_filling flag separates the two directions: code that
 * sets controls raises it first and lowers it last. A profile must have filled the lists before
 * recorded run choices are shown, because those are positions in the lists.
 */
#include "profilemenu/ParameterPanel.h"

#include "controls/SkinCombo.h"
#include "profiles/VolumeChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace ferrowind {

namespace {

// Rows of the panel inside the lower 164 pixels of the expanded window.
constexpr int kVideoRow = 538;
constexpr int kVideoRow2 = 570;
// The video rows are 32 pixels apart (538 and 570), as are the audio rows (612 and 644). The step
// of 42 between the groups sets them apart.
constexpr int kAudioRow = 612;
constexpr int kAudioRow2 = 644;
constexpr int kRowHeight = 22;

// Columns: a label, then its control; the bit rates sit at x 416.
constexpr int kLabel1 = 14, kCombo1 = 96, kWide = 126;
// A label's width is the distance to its control, so here it is 280 - 230 = 50 pixels. Moving a
// control's column also resizes its label.
constexpr int kLabel2 = 230, kCombo2 = 280, kMiddle = 80;
constexpr int kLabel3 = 366, kCombo3 = 416, kRate = 100;
constexpr int kCheck = 526;
constexpr int kLabel4 = 584, kCombo4 = 660, kNarrow = 104;

// Clearing and refilling makes the combo emit currentIndexChanged several times, with passing
// values such as no selection. Callers must have m_filling set, or those values would be written
// into the items.
void replaceEntries(QComboBox* combo, const ComboFill& fill) {
  combo->clear();
  combo->addItems(fill.entries);
  combo->setCurrentIndex(fill.selected);
}

}  // namespace

ParameterPanel::ParameterPanel(QWidget* form, ItemList& items) : QObject(form), m_items(items) {
  setObjectName(QStringLiteral("ParameterPanel"));
  addLabel(form, QStringLiteral("Resolution:"), QRect(kLabel1, kVideoRow, kCombo1 - kLabel1, kRowHeight));
  Video_size1 = addCombo(form, "Video_size1", QRect(kCombo1, kVideoRow, kWide, kRowHeight));
  addLabel(form, QStringLiteral("Encoder:"), QRect(kLabel2, kVideoRow, kCombo2 - kLabel2, kRowHeight));
  Video_Encoder = addCombo(form, "Video_Encoder", QRect(kCombo2, kVideoRow, kMiddle, kRowHeight));
  addLabel(form, QStringLiteral("Bit Rate:"), QRect(kLabel3, kVideoRow, kCombo3 - kLabel3, kRowHeight));
  video_quality1 = addCombo(form, "video_quality1", QRect(kCombo3, kVideoRow, kRate, kRowHeight));
  // Occupies the same place as video_quality1 and starts hidden; the VBR box decides whether it
  // covers the bit rate combo.
  Vbr_value = addCombo(form, "Vbr_value", QRect(kCombo3, kVideoRow, kRate, kRowHeight));
  Vbr_value->addItems({QStringLiteral("Highest"), QStringLiteral("Medium"), QStringLiteral("Lowest")});
  Vbr_value->setCurrentIndex(0);
  Vbr_value->hide();
  VBR_CHECK = new QCheckBox(QStringLiteral("VBR"), form);
  VBR_CHECK->setObjectName(QStringLiteral("VBR_CHECK"));
  // The width stops 6 pixels before the next label: 584 - 526 - 6 = 52.
  VBR_CHECK->setGeometry(kCheck, kVideoRow, kLabel4 - kCheck - 6, kRowHeight);
  addLabel(form, QStringLiteral("Frame Rate:"), QRect(kLabel4, kVideoRow, kCombo4 - kLabel4, kRowHeight));
  Video_FrameRate = addCombo(form, "Video_FrameRate", QRect(kCombo4, kVideoRow, kNarrow, kRowHeight));

  addLabel(form, QStringLiteral("Aspect Ratio:"), QRect(kLabel1, kVideoRow2, kCombo1 - kLabel1, kRowHeight));
  AspectRatio = addCombo(form, "AspectRatio", QRect(kCombo1, kVideoRow2, kWide, kRowHeight));
  AspectRatio->addItems({QStringLiteral("Auto"), QStringLiteral("4:3"), QStringLiteral("16:9"),
                         QStringLiteral("37:20"), QStringLiteral("47:20")});
  AspectRatio->setCurrentIndex(0);
  addLabel(form, QStringLiteral("Norm:"), QRect(kLabel2, kVideoRow2, kCombo2 - kLabel2, kRowHeight));
  Norm = addCombo(form, "Norm", QRect(kCombo2, kVideoRow2, kMiddle, kRowHeight));
  Norm->addItems({QStringLiteral("Auto"), QStringLiteral("PAL"), QStringLiteral("NTSC")});
  Norm->setCurrentIndex(0);

  addLabel(form, QStringLiteral("Channels:"), QRect(kLabel1, kAudioRow, kCombo1 - kLabel1, kRowHeight));
  Channels = addCombo(form, "Channels", QRect(kCombo1, kAudioRow, kWide, kRowHeight));
  addLabel(form, QStringLiteral("Encoder:"), QRect(kLabel2, kAudioRow, kCombo2 - kLabel2, kRowHeight));
  Audio_Encoder = addCombo(form, "Audio_Encoder", QRect(kCombo2, kAudioRow, kMiddle, kRowHeight));
  addLabel(form, QStringLiteral("Bit Rate:"), QRect(kLabel3, kAudioRow, kCombo3 - kLabel3, kRowHeight));
  audio_quality1 = addCombo(form, "audio_quality1", QRect(kCombo3, kAudioRow, kRate, kRowHeight));
  addLabel(form, QStringLiteral("Sample Rate:"), QRect(kLabel4, kAudioRow, kCombo4 - kLabel4, kRowHeight));
  Audio_SampleRate = addCombo(form, "Audio_SampleRate", QRect(kCombo4, kAudioRow, kNarrow, kRowHeight));

  addLabel(form, QStringLiteral("Volume:"), QRect(kLabel1, kAudioRow2, kCombo1 - kLabel1, kRowHeight));
  Audio_Volume = addCombo(form, "Audio_Volume", QRect(kCombo1, kAudioRow2, kWide, kRowHeight));
  Audio_Volume->addItems(volumeChoiceEntries());
  Audio_Volume->setCurrentIndex(0);
  Audio_Volume->setToolTip(QStringLiteral("Loudness of the output's sound; above 100 % boosts it"));

  // Connected only after the fixed lists above have been filled, so building the panel announces
  // no change and writes nothing to the items.
  for (QComboBox* combo : {Video_size1, video_quality1, Video_FrameRate, Norm, AspectRatio, Video_Encoder,
                           Channels, Audio_Encoder, Audio_Volume, Audio_SampleRate, audio_quality1}) {
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Video_size1Change(); });
  }
  // clicked is emitted for the user's clicks but not for setChecked, so code that sets the box
  // must show or hide Vbr_value itself, as showRunChoices and resetChoices do.
  connect(VBR_CHECK, &QCheckBox::clicked, this, [this] { VBR_CHECKClick(); });
  setControlsEnabled(false);
}

// The form becomes the Qt parent, so it deletes the combo, and place is in the form's coordinates.
QComboBox* ParameterPanel::addCombo(QWidget* form, const char* name, const QRect& place) {
  auto* combo = new SkinCombo(form);
  combo->setObjectName(QLatin1String(name));
  combo->setGeometry(place);
  return combo;
}

void ParameterPanel::addLabel(QWidget* form, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, form);
  label->setGeometry(place);
}

std::vector<QWidget*> ParameterPanel::controls() const {
  return {Video_size1, Video_Encoder, video_quality1, VBR_CHECK,        Vbr_value,    Video_FrameRate, AspectRatio,
          Channels,    Audio_Encoder, audio_quality1, Audio_SampleRate, Audio_Volume, Norm};
}

void ParameterPanel::setControlsEnabled(bool enabled) {
  for (QWidget* control : controls()) control->setEnabled(enabled);
}

void ParameterPanel::fill(const TFormat& profile, TDVDItem& item) {
  // Without the flag, the first clear below would reach applyTo(0) through Video_size1Change and
  // overwrite the rows with a half-filled panel. The changed signal is still emitted during the
  // fill.
  m_filling = true;
  const ParameterFill values = parameterFill(profile, item);
  replaceEntries(Video_size1, values.size);
  replaceEntries(video_quality1, values.videoBitrate);
  replaceEntries(Video_FrameRate, values.frameRate);
  replaceEntries(Video_Encoder, values.videoEncoder);
  replaceEntries(audio_quality1, values.audioBitrate);
  replaceEntries(Audio_SampleRate, values.sampleRate);
  replaceEntries(Channels, values.channels);
  replaceEntries(Audio_Encoder, values.audioEncoder);
  // Norm has three entries, so 0 to 2 are taken as they are; -1 or 3 falls back to 0, Auto.
  Norm->setCurrentIndex(values.norm >= 0 && values.norm < Norm->count() ? values.norm : 0);
  // The aspect and the volume are no profile lists, but the item has them too:
  // the panel shows what its rows convert with.
  AspectRatio->setCurrentIndex(std::max(0, int(AspectRatio->findText(item.AspectText))));
  // Must run while m_filling is still set, since it may insert an entry as well as change the
  // selection.
  selectVolume(item.Volume);
  m_filling = false;
}

// Entries from index 1 on are expected in falling loudness, and entry 0 keeps its place at the
// top. If indexes 1 to 3 stood for 200, 150 and 100, a volume of 120 would pass the first two and
// go in at index 3, before 100. A volume below them all goes to the end.
void ParameterPanel::selectVolume(int volume) {
  const QString text = volumeChoiceText(volume);
  int index = Audio_Volume->findText(text);
  if (index < 0) {
    // A stored value between the entries (from the older list) gets its own
    // entry, among the others by loudness.
    index = 1;
    while (index < Audio_Volume->count() && volumeFromChoiceText(Audio_Volume->itemText(index)) > volume) ++index;
    Audio_Volume->insertItem(index, text);
  }
  Audio_Volume->setCurrentIndex(index);
}

void ParameterPanel::resetChoices() {
  // Nothing is listed: no change to announce, Convert stays off.
  const QSignalBlocker blockAspect(AspectRatio), blockVolume(Audio_Volume), blockNorm(Norm), blockVbr(VBR_CHECK),
      blockVbrValue(Vbr_value);
  m_filling = true;
  AspectRatio->setCurrentIndex(0);
  // Rebuilding the list also drops the extra entries that selectVolume inserted for earlier items.
  Audio_Volume->clear();
  Audio_Volume->addItems(volumeChoiceEntries());
  Audio_Volume->setCurrentIndex(0);
  Norm->setCurrentIndex(0);
  VBR_CHECK->setChecked(false);
  Vbr_value->setCurrentIndex(0);
  Vbr_value->hide();
  m_filling = false;
}

// Positions outside a list are ignored and leave that combo's selection alone. The sound encoder
// position counts in the list now in Audio_Encoder, so call fill for the right profile first.
void ParameterPanel::showRunChoices(bool vbrChecked, int vbrValue, int norm, int audioEncoderPosition) {
  const QSignalBlocker blockNorm(Norm), blockVbr(VBR_CHECK), blockVbrValue(Vbr_value), blockAudio(Audio_Encoder);
  m_filling = true;
  if (norm >= 0 && norm < Norm->count()) Norm->setCurrentIndex(norm);
  if (audioEncoderPosition >= 0 && audioEncoderPosition < Audio_Encoder->count())
    Audio_Encoder->setCurrentIndex(audioEncoderPosition);
  if (vbrValue >= 0 && vbrValue < Vbr_value->count()) Vbr_value->setCurrentIndex(vbrValue);
  VBR_CHECK->setChecked(vbrChecked);
  if (vbrChecked) {
    // Both combos are siblings on the form and overlap, so Vbr_value has to be raised to cover
    // video_quality1.
    Vbr_value->move(video_quality1->pos());
    Vbr_value->show();
    Vbr_value->raise();
  } else {
    Vbr_value->hide();
  }
  m_filling = false;
}

// A negative firstRow starts at row 0, and one at or past the count changes nothing. With 5 rows,
// a firstRow of 3 updates rows 3 and 4. The texts are read once, so these rows get the same
// values.
void ParameterPanel::applyTo(int firstRow) {
  const PanelTexts current = texts();
  for (int row = std::max(0, firstRow); row < m_items.count(); ++row) {
    applyPanelToItem(*m_items.at(row), current, m_items.kind());
  }
}

// Norm, VBR_CHECK and Vbr_value are not among these texts, so applyTo does not pass them to the
// items.
PanelTexts ParameterPanel::texts() const {
  PanelTexts t;
  t.size = Video_size1->currentText();
  t.videoBitrate = video_quality1->currentText();
  t.frameRate = Video_FrameRate->currentText();
  t.videoEncoder = Video_Encoder->currentText();
  t.audioEncoder = Audio_Encoder->currentText();
  t.aspect = AspectRatio->currentText();
  t.sampleRate = Audio_SampleRate->currentText();
  t.channels = Channels->currentText();
  t.volume = Audio_Volume->currentText();
  t.audioBitrate = audio_quality1->currentText();
  return t;
}

// The order matters: changed is emitted before the m_filling test so that listeners hear of fills
// too, while itemsChanged follows only once the rows have been written.
void ParameterPanel::Video_size1Change() {
  emit changed();
  if (m_filling) return;
  applyTo(0);
  emit itemsChanged();
}

void ParameterPanel::VBR_CHECKClick() {
  if (VBR_CHECK->isChecked()) {
    Vbr_value->move(video_quality1->pos());
    Vbr_value->show();
    Vbr_value->raise();
  } else {
    Vbr_value->hide();
  }
  // The box is not a combo, so the common path for a user's change is called by hand.
  Video_size1Change();
}

}  // namespace ferrowind
