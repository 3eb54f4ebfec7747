#include "options/TForm_option.h"

#include "common/ProgramLayout.h"
#include "controls/SkinnedDialog.h"
#include "controls/WindowShape.h"
#include "options/DialogStyle.h"
#include "options/SettingsProblemNotice.h"
#include "options/UpdateFlow.h"
#include "settings/AppSettings.h"
#include "skin/SkinArt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace ferrowind {
namespace {

// The order is part of the stored format: a caption's index is its button id and the number handed
// to the settings.
constexpr const char* kPriorityCaptions[] = {"Idle", "Lowest", "Lower", "Normal", "Higher", "Highest"};
// These are positions in the lists built below: 3 is Normal, 1 is Every Week, 0 is No Action and 2
// is Open Destination Folder. Reordering a list means changing them too.
constexpr int kNormalPriority = 3;
constexpr int kEveryWeek = 1;
constexpr int kNoAction = 0;
constexpr int kStartCompletionAction = 2;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry, int pixelSize) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(skin::skinFont(pixelSize, false));
  return label;
}

// Returns the widget with its own type, so creation, naming and placing fit in one assignment to a
// typed member.
template <typename Widget>
Widget* named(Widget* widget, const char* name, const QRect& geometry) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

}  // namespace

QString defaultSoundFile() { return dataFolder() + QStringLiteral("Complete.wav"); }

TForm_option::TForm_option(std::function<QString()> versionText, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_option"));
  setWindowTitle(QStringLiteral("Option"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  setStyleSheet(dialogStyleSheet());
  setFont(skin::skinFont(12, false));
  createControls();
  // The dialog owns the settings in the window, so it also tells when they cannot be kept.
  installSettingsProblemNotice(parent ? parent : this);
  m_updateFlow = new UpdateFlow(*this, std::move(versionText));
  chooseSoundFile = [this] {
    const QString start = QFileInfo(Edit3->text()).absolutePath();
    return QFileDialog::getOpenFileName(this, QString(), start, QString::fromLatin1(kSoundFileFilter));
  };
  readSettings();
}

TForm_option::~TForm_option() = default;

void TForm_option::createControls() {
  grpPriority = named(new QGroupBox(QStringLiteral("CPU Priority"), this), "grpPriority", QRect(8, 4, 418, 56));
  m_priorityGroup = new QButtonGroup(this);
  // Six columns, each as wide as its caption needs.
  constexpr int kColumnWidths[] = {54, 72, 64, 74, 70, 74};
  int x = 8;
  for (int i = 0; i < 6; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(kPriorityCaptions[i]), grpPriority);
    button->setObjectName(QStringLiteral("grpPriority_%1").arg(i));
    button->setFont(skin::skinFont(11, false));
    button->setGeometry(x, 24, kColumnWidths[i], 22);
    x += kColumnWidths[i];
    m_priorityGroup->addButton(button, i);
    priorityButtons[i] = button;
  }

  GroupBox_batch = named(new QGroupBox(QStringLiteral("Batch Conversion"), this), "GroupBox_batch",
                         QRect(8, 64, 418, 116));
  makeLabel(GroupBox_batch, "Label_batch", QStringLiteral("The maximum number of batch conversion (1-10) :"),
            QRect(12, 26, 318, 20), 11);
  ComboBox2 = named(new QComboBox(GroupBox_batch), "ComboBox2", QRect(332, 24, 74, 24));
  ComboBox2->addItem(QStringLiteral("Auto"));
  for (int i = 1; i <= 10; ++i) ComboBox2->addItem(QString::number(i));
  const char* explanation[] = {
      "For most video format, support maximum 10 tasks conversion at the same time.",
      "For codec h264 and AVC1, maximum tasks was limited to 2 items. That means",
      "even if you set 10 tasks that will only run 2 tasks at the same time."};
  const char* explanationNames[] = {"Label_batch1", "Label_batch2", "Label_batch3"};
  for (int i = 0; i < 3; ++i) {
    QLabel* line = makeLabel(GroupBox_batch, explanationNames[i], QString::fromLatin1(explanation[i]),
                             QRect(12, 54 + i * 18, 402, 18), 10);
    line->setStyleSheet(QStringLiteral("color:#9AA7B8;"));
  }

  GroupBox_sound = named(new QGroupBox(QStringLiteral("Sound"), this), "GroupBox_sound", QRect(8, 184, 418, 82));
  Sound_complete = named(new QCheckBox(QStringLiteral("Play sound when the converting process finished."),
                                       GroupBox_sound),
                         "Sound_complete", QRect(12, 24, 396, 20));
  Edit3 = named(new QLineEdit(GroupBox_sound), "Edit3", QRect(12, 50, 362, 24));
  Edit3->setReadOnly(true);
  openfolderbutton = named(new QPushButton(QStringLiteral("..."), GroupBox_sound), "openfolderbutton",
                           QRect(380, 50, 26, 24));
  openfolderbutton->setToolTip(QStringLiteral("Choose the sound file"));
  openfolderbutton->setStyleSheet(QStringLiteral("padding:0px;"));

  GroupBox_update = named(new QGroupBox(QStringLiteral("Update"), this), "GroupBox_update", QRect(8, 270, 418, 84));
  update_check = named(new QCheckBox(QStringLiteral("Check for updates automatically:"), GroupBox_update),
                       "update_check", QRect(12, 24, 226, 22));
  ComboBox3 = named(new QComboBox(GroupBox_update), "ComboBox3", QRect(246, 23, 160, 24));
  ComboBox3->addItems({QStringLiteral("Every Day"), QStringLiteral("Every Week"), QStringLiteral("Every Month")});
  Button_now = named(new QPushButton(QStringLiteral("Check Now"), GroupBox_update), "Button_now",
                     QRect(12, 52, 110, 24));
  Label_packageUpdates = makeLabel(GroupBox_update, "Label_packageUpdates",
                                   QStringLiteral("Updates come from your system's package manager."),
                                   QRect(132, 54, 276, 20), 10);
  Label_packageUpdates->setStyleSheet(QStringLiteral("color:#9AA7B8;"));
  Label_packageUpdates->hide();

  ComboBox1 = named(new QComboBox(this), "ComboBox1", QRect(8, 362, 10, 10));
  ComboBox1->addItems({QStringLiteral("No Action"), QStringLiteral("Exit"), QStringLiteral("Open Destination Folder"),
                       QStringLiteral("Exit and Open Destination Folder"), QStringLiteral("Restart Computer"),
                       QStringLiteral("Shut Down")});
  ComboBox1->setCurrentIndex(kStartCompletionAction);
  ComboBox1->hide();

  RESETALL_BUTTON = named(new QPushButton(QStringLiteral("Default"), this), "RESETALL_BUTTON", QRect(8, 362, 88, 28));
  OK_BUTTON = named(new QPushButton(QStringLiteral("OK"), this), "OK_BUTTON", QRect(246, 362, 86, 28));
  CANCEL_BUTTON = named(new QPushButton(QStringLiteral("Cancel"), this), "CANCEL_BUTTON", QRect(338, 362, 88, 28));
  OK_BUTTON->setDefault(true);

  connect(m_priorityGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) grpPriorityClick(id);
  });
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm_option::ComboBox2Change);
  connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TForm_option::ComboBox3Change);
  connect(Edit3, &QLineEdit::textChanged, this, &TForm_option::Edit3Change);
  connect(openfolderbutton, &QPushButton::clicked, this, &TForm_option::openfolderbuttonClick);
  connect(Sound_complete, &QCheckBox::toggled, this, &TForm_option::Sound_completeClick);
  connect(update_check, &QCheckBox::toggled, this, &TForm_option::update_checkClick);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm_option::ComboBox1Change);
  connect(RESETALL_BUTTON, &QPushButton::clicked, this, &TForm_option::RESETALL_BUTTONClick);
  connect(OK_BUTTON, &QPushButton::clicked, this, &TForm_option::OK_BUTTONClick);
  connect(CANCEL_BUTTON, &QPushButton::clicked, this, &TForm_option::CANCEL_BUTTONClick);
  connect(Button_now, &QPushButton::clicked, this, &TForm_option::Button_nowClick);
}

// Filling the controls from Se001.ini writes nothing back.
void TForm_option::readSettings() {
  m_reading = true;
  m_packageUpdates = isSystemInstall();
  setPriorityPosition(settings::threadMode());
  ComboBox2->setCurrentIndex(settings::batchCount());
  Edit3->setText(settings::soundFile());
  Sound_complete->setChecked(settings::playSound());
  update_check->setChecked(!m_packageUpdates && settings::checkForUpdates());
  ComboBox3->setCurrentIndex(settings::updateFrequency());
  update_check->setEnabled(!m_packageUpdates);
  Button_now->setEnabled(!m_packageUpdates);
  Label_packageUpdates->setVisible(m_packageUpdates);
  Sound_completeClick();
  update_checkClick();
  m_reading = false;
}

// checkedId is -1 when no button is checked; that is reported as 0, the Idle position.
int TForm_option::priorityPosition() const { return std::max(0, m_priorityGroup->checkedId()); }
int TForm_option::batchCountPosition() const { return ComboBox2->currentIndex(); }
bool TForm_option::soundOn() const { return Sound_complete->isChecked(); }
QString TForm_option::soundFile() const { return Edit3->text(); }
bool TForm_option::automaticCheckOn() const { return update_check->isChecked(); }
int TForm_option::updateFrequencyPosition() const { return ComboBox3->currentIndex(); }
int TForm_option::completionActionPosition() const { return ComboBox1->currentIndex(); }

void TForm_option::setPriorityPosition(int position) {
  // A position without a button, such as 6 or -1, leaves the current choice alone.
  if (QAbstractButton* button = m_priorityGroup->button(position)) button->setChecked(true);
}

// Setting the position already held emits nothing, so a listener that passes
// completionActionChosen back here does not cause a loop.
void TForm_option::setCompletionActionPosition(int position) { ComboBox1->setCurrentIndex(position); }

void TForm_option::runAutomaticCheck() {
  if (!m_packageUpdates) m_updateFlow->check();
}

int TForm_option::showCentred() {
  return showCentredModal(*this);
}

void TForm_option::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The snapshot is taken at show time, not at construction, so it includes changes made through
  // the setters since then. reject depends on it.
  m_remembered.completionAction = ComboBox1->currentIndex();
  m_remembered.priority = priorityPosition();
  m_remembered.updateFrequency = ComboBox3->currentIndex();
  m_remembered.soundFile = Edit3->text();
  m_remembered.sound = Sound_complete->isChecked();
  m_remembered.updateCheck = update_check->isChecked();
}

void TForm_option::grpPriorityClick(int position) {
  if (!m_reading) settings::setThreadMode(position);
}

void TForm_option::ComboBox2Change() {
  if (!m_reading) settings::setBatchCount(ComboBox2->currentIndex());
}

void TForm_option::ComboBox3Change() {
  if (!m_reading) settings::setUpdateFrequency(ComboBox3->currentIndex());
}

void TForm_option::Edit3Change() {
  if (!m_reading) settings::setSoundFile(Edit3->text());
}

void TForm_option::openfolderbuttonClick() {
  // An empty function and a cancelled file dialog both end as an empty string, which keeps the
  // present file.
  const QString chosen = chooseSoundFile ? chooseSoundFile() : QString();
  if (!chosen.isEmpty()) Edit3->setText(chosen);
}

void TForm_option::Sound_completeClick() {
  const bool on = Sound_complete->isChecked();
  // The controls follow the box even while settings are being read; just the saving below is held
  // back.
  Edit3->setEnabled(on);
  openfolderbutton->setEnabled(on);
  if (!m_reading) settings::setPlaySound(on);
}

void TForm_option::update_checkClick() {
  const bool on = update_check->isChecked();
  ComboBox3->setEnabled(on);
  if (!m_reading) settings::setCheckForUpdates(on);
}

// Needs no m_reading test, since readSettings does not touch this box.
void TForm_option::ComboBox1Change() { emit completionActionChosen(ComboBox1->currentIndex()); }

void TForm_option::RESETALL_BUTTONClick() {
  ComboBox1->setCurrentIndex(kNoAction);
  Edit3->setText(defaultSoundFile());
  ComboBox2->setCurrentIndex(0);
  setPriorityPosition(kNormalPriority);
  Sound_complete->setChecked(true);
  update_check->setChecked(!m_packageUpdates);
  ComboBox3->setCurrentIndex(kEveryWeek);
}

void TForm_option::OK_BUTTONClick() { accept(); }

void TForm_option::CANCEL_BUTTONClick() { reject(); }

// Cancel, Escape and the window's close button put back what the dialog
// showed when it opened, the batch count excepted. Each restored value goes
// through its change handler, so Se001.ini matches the controls again.
void TForm_option::reject() {
  // A value that has not changed emits no signal and so is not written again.
  ComboBox1->setCurrentIndex(m_remembered.completionAction);
  setPriorityPosition(m_remembered.priority);
  ComboBox3->setCurrentIndex(m_remembered.updateFrequency);
  Edit3->setText(m_remembered.soundFile);
  Sound_complete->setChecked(m_remembered.sound);
  update_check->setChecked(m_remembered.updateCheck);
  // The base version closes the dialog; an unqualified call would enter this method again.
  QDialog::reject();
}

void TForm_option::Button_nowClick() {
  if (!m_packageUpdates) m_updateFlow->check();
}

}  // namespace ferrowind
