#pragma once

#include "effects/EffectValues.h"

#include <QString>
#include <array>

namespace ferrowind {

// One tab of the editor's effect page: caption and range come from the
// effects table (kEffectValues); the page adds the tab order and its
// controls' names.
struct EffectTab {
  int valueIndex = 0;      // into kEffectValues
  QString tabName;         // "Old Film"
  QString label;           // "Old Film：" (full-width colon)
  int minValue = 0;
  int maxValue = 0;
  QString numberEditName;  // "edit9"
  QString sliderName;      // "bsSkinSlider9"
  QString restoreName;     // "bsSkinButton10"
  // The Old Film field only shows the slider's value; every other field
  // moves its slider.
  bool fieldMovesSlider = true;
  // The Old Film slider rebuilds the scratch lines on every change.
  bool rebuildsScratchLines = false;

  int EffectValues::*field() const { return kEffectValues[size_t(valueIndex)].field; }
  int limit(int value) const;
};

inline constexpr int kEffectTabCount = 12;
// The tabs in page order: Brightness, Contrast, Saturation, Mosaic, Blur,
// Sharpen, Emboss, Noise, Old Film, Red, Green, Blue.
const std::array<EffectTab, kEffectTabCount>& effectTabs();

}  // namespace ferrowind
