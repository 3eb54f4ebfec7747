/*
 * Builds the effect tabs from the effect table and keeps each tab's number field and slider in
 * step. The slider holds the value that counts: its change is copied to the field and then
 * reported, while typing and Restore act by moving the slider. Values are read and written as a
 * whole through the member that each table row names. Loading values is silent, so the owner has
 * to redraw afterwards itself.
 */
#include "editor/EffectPagePanel.h"

#include "editor/CaptionLabel.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLabel>
#include <QTabBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace ferrowind {

EffectPagePanel::EffectPagePanel(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("EFFECT_PAGE"));
  resize(625, 85);
  for (int i = 0; i < kEffectTabCount; ++i) {
    const EffectTab& tab = effectTabs()[size_t(i)];
    // The page starts without a parent; addTab below makes the tab widget its owner.
    auto* page = new QWidget;
    TabControls& c = m_controls[size_t(i)];
    c.label = new CaptionLabel(tab.label, page);
    c.label->setFont(skin::skinFont(12, false));
    c.label->setGeometry(8, 14, 100, 22);
    c.field = new QSpinBox(page);
    c.field->setObjectName(tab.numberEditName);
    // Every field takes -255 ... 255; its slider limits the value to its own
    // range and the field then shows the limited value.
    c.field->setRange(-255, 255);
    c.field->setGeometry(110, 12, 64, 24);
    // A field that does not move its slider is for display only, so it also loses its arrow
    // buttons.
    c.field->setReadOnly(!tab.fieldMovesSlider);
    if (!tab.fieldMovesSlider) c.field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    c.slider = new QSlider(Qt::Horizontal, page);
    c.slider->setObjectName(tab.sliderName);
    c.slider->setRange(tab.minValue, tab.maxValue);
    c.slider->setGeometry(186, 14, 330, 22);
    c.restore = new QPushButton(QStringLiteral("Restore"), page);
    c.restore->setObjectName(tab.restoreName);
    c.restore->setGeometry(530, 12, 80, 24);
    addTab(page, tab.tabName);

    QSlider* slider = c.slider;
    QSpinBox* field = c.field;
    connect(slider, &QSlider::valueChanged, this, [this, i, field](int value) {
      // Without the blocker the field would report this change and set the slider again from
      // within the slider's own signal.
      const QSignalBlocker quiet(field);
      field->setValue(value);
      emit sliderChanged(i, value);
    });
    if (tab.fieldMovesSlider) {
      connect(field, &QSpinBox::valueChanged, slider, [slider, field](int value) {
        slider->setValue(value);
        // With a slider limited to 100 and already there, typing 150 leaves it at 100 and it sends
        // no signal, so the field would go on showing 150. This puts it back to 100.
        if (field->value() != slider->value()) {
          const QSignalBlocker quiet(field);
          field->setValue(slider->value());
        }
      });
    }
    connect(c.restore, &QPushButton::clicked, slider, [slider] { slider->setValue(0); });
  }
  // All twelve tabs fit the page's width.
  tabBar()->setFont(skin::skinFont(11, false));
  tabBar()->setUsesScrollButtons(false);
  tabBar()->setExpanding(false);
  tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { background: %1; color: %2; border: 1px solid %3;"
                                         " padding: 3px 4px; min-width: 0px; }"
                                         " QTabBar::tab:selected { background: %4; }")
                              .arg(palette::kPanelLight.name(), palette::kText.name(), palette::kBorder.name(),
                                   palette::kAccentDark.name()));
  setCurrentIndex(0);
}

EffectValues EffectPagePanel::values() const {
  EffectValues values;
  // The table row gives a pointer to a member of EffectValues, so a new effect needs a table row
  // and no code here.
  for (int i = 0; i < kEffectTabCount; ++i) values.*(effectTabs()[size_t(i)].field()) = m_controls[size_t(i)].slider->value();
  return values;
}

void EffectPagePanel::setValues(const EffectValues& values) {
  for (int i = 0; i < kEffectTabCount; ++i) {
    const TabControls& c = m_controls[size_t(i)];
    const QSignalBlocker quietSlider(c.slider);
    const QSignalBlocker quietField(c.field);
    c.slider->setValue(values.*(effectTabs()[size_t(i)].field()));
    // The value is read back from the slider, so a stored value outside the slider's range shows
    // as limited in both.
    c.field->setValue(c.slider->value());
  }
}

}  // namespace ferrowind
