/*
 * Lets the person pick the load mode and keeps the answer in the settings. The constructor fills
 * the controls from the stored values once, and OK writes all of them back before closing; the
 * load controller then reads the mode from the settings and not from this window.
 */
#include "dvdwindows/TForm_loaddvd.h"

#include "controls/TVelButton.h"
#include "settings/AppSettings.h"
#include "skin/Palette.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace ferrowind {

namespace {

QString textStyle() {
  return QStringLiteral("color:%1;font-size:12px;").arg(palette::kText.name());
}

}  // namespace

TForm_loaddvd::TForm_loaddvd(QWidget* parent)
    : LoadDvdDialog(false, {}, parent) {
  setObjectName(QStringLiteral("Form_loaddvd"));
  connect(Ok_button, &TVelButton::clicked, this, &TForm_loaddvd::Ok_buttonClick);

  RadioButton1 = new QRadioButton(QStringLiteral("Main Movie"), this);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->move(80, 64);
  RadioButton2 = new QRadioButton(QStringLiteral("All Movies"), this);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton2->move(216, 64);
  RadioButton3 = new QRadioButton(QStringLiteral("Episodes"), this);
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  RadioButton3->move(80, 88);
  // The group makes the three buttons exclusive, which the checks below rely on.
  auto* group = new QButtonGroup(this);
  group->addButton(RadioButton1);
  group->addButton(RadioButton2);
  group->addButton(RadioButton3);
  for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3}) {
    radio->setStyleSheet(textStyle());
    radio->adjustSize();
  }
  // The last check wins: Main Movie is the fallback, and Episodes beats All Movies when both flags
  // are stored, the same order the load controller uses.
  RadioButton1->setChecked(true);
  if (settings::loadDvdAllMovies()) RadioButton2->setChecked(true);
  if (settings::loadDvdEpisodes()) RadioButton3->setChecked(true);

  // Real discs carry dozens of one-second titles; "All Movies" can leave them out.
  Label2 = new QLabel(QStringLiteral("Min. length:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setStyleSheet(textStyle());
  Label2->move(216, 90);
  Label2->adjustSize();
  MinLength_edit = new QSpinBox(this);
  MinLength_edit->setObjectName(QStringLiteral("MinLength_edit"));
  // The range comes before the value, since a spin box starts with a maximum of 99 and would cut a
  // stored 120 down to 99.
  MinLength_edit->setRange(0, 3600);
  MinLength_edit->setSuffix(QStringLiteral(" s"));
  MinLength_edit->setGeometry(290, 86, 56, 22);
  MinLength_edit->setValue(settings::loadDvdMinLength());
  // Set by hand because the radio button got its state before the connection below existed; later
  // toggles go through that connection.
  MinLength_edit->setEnabled(RadioButton2->isChecked());
  connect(RadioButton2, &QRadioButton::toggled, MinLength_edit, &QSpinBox::setEnabled);

  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->move(31, 124);
  CheckBox1->adjustSize();
  Label1 = new QLabel(QStringLiteral("Don't Show it Again"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(textStyle());
  Label1->move(48, 124);
  Label1->adjustSize();
}

void TForm_loaddvd::Ok_buttonClick() {
  // Main Movie has no flag of its own: it is stored as both of these being false.
  settings::setLoadDvdAllMovies(RadioButton2->isChecked());
  settings::setLoadDvdEpisodes(RadioButton3->isChecked());
  // Stored in every mode, so the length is kept even while its field is disabled.
  settings::setLoadDvdMinLength(MinLength_edit->value());
  settings::setLoadDvdTipDone(CheckBox1->isChecked());
  close();
}

}  // namespace ferrowind
