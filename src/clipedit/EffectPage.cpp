/*
 * Joins each row of a control-name table, by value name, to its entry in kEffectValues, and keeps
 * the result as one array that later calls share. The effects table supplies caption, range and
 * field, so this code adds only the page order and the control names. Row position in the table is
 * the tab index.
 */
#include "clipedit/EffectPage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ferrowind {
namespace {

struct TabControls {
  const char* valueName;  // a name of kEffectValues
  const char* numberEdit;
  const char* slider;
  const char* restore;
};

// Names cannot be derived from the row or from each other: Mosaic is the fourth row but uses
// slider 2, and Sharpen pairs slider 6 with button 7.
constexpr TabControls kTabControls[kEffectTabCount] = {
    {"Brightness", "bsSkinNumericEdit1", "bsSkinSlider1", "bsSkinButton1"},
    {"Contrast", "Edit3", "bsSkinSlider3", "bsSkinButton3"},
    {"Saturation", "Edit4", "bsSkinSlider4", "bsSkinButton4"},
    {"Mosaic", "bsSkinNumericEdit2", "bsSkinSlider2", "bsSkinButton2"},
    {"Blur", "Edit5", "bsSkinSlider5", "bsSkinButton5"},
    {"Sharpen", "edit6", "bsSkinSlider6", "bsSkinButton7"},
    {"Emboss", "edit7", "bsSkinSlider7", "bsSkinButton8"},
    {"Noise", "edit8", "bsSkinSlider8", "bsSkinButton9"},
    {"OldFilm", "edit9", "bsSkinSlider9", "bsSkinButton10"},
    {"Red", "edit10", "bsSkinSlider10", "bsSkinButton11"},
    {"Green", "edit11", "bsSkinSlider11", "bsSkinButton12"},
    {"Blue", "edit12", "bsSkinSlider12", "bsSkinButton13"},
};

int valueIndexOf(const char* name) {
  for (size_t i = 0; i < kEffectValues.size(); ++i) {
    if (std::strcmp(kEffectValues[i].name, name) == 0) return int(i);
  }
  // The throw leaves the static in effectTabs() uninitialised, so each later call builds again and
  // fails the same way.
  throw std::logic_error("effect tab names a value the effects table lacks");
}

std::array<EffectTab, kEffectTabCount> buildTabs() {
  std::array<EffectTab, kEffectTabCount> tabs;
  for (int i = 0; i < kEffectTabCount; ++i) {
    const TabControls& controls = kTabControls[i];
    EffectTab& tab = tabs[size_t(i)];
    tab.valueIndex = valueIndexOf(controls.valueName);
    const EffectValueInfo& info = kEffectValues[size_t(tab.valueIndex)];
    tab.tabName = QString::fromLatin1(info.caption);
    tab.label = tab.tabName + QChar(0xFF1A);
    tab.minValue = info.minValue;
    tab.maxValue = info.maxValue;
    tab.numberEditName = QString::fromLatin1(controls.numberEdit);
    tab.sliderName = QString::fromLatin1(controls.slider);
    tab.restoreName = QString::fromLatin1(controls.restore);
    // Comparing the member pointer ties the exception to the field itself, so a changed caption or
    // row order does not affect it.
    tab.fieldMovesSlider = info.field != &EffectValues::OldFilm;
    tab.rebuildsScratchLines = info.field == &EffectValues::OldFilm;
  }
  return tabs;
}

}  // namespace

int EffectTab::limit(int value) const { return std::clamp(value, minValue, maxValue); }

const std::array<EffectTab, kEffectTabCount>& effectTabs() {
  static const std::array<EffectTab, kEffectTabCount> tabs = buildTabs();
  return tabs;
}

}  // namespace ferrowind
