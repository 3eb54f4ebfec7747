#pragma once

#include "effects/EffectValues.h"

#include <QString>

namespace ferrowind {

// One render's settings: an item's effect values and the editor's flips,
// which are not stored in items. valuesAllZero() does not count the flips.
struct EffectSettings : EffectValues {
  bool FlipVertical = false;
  bool FlipHorizontal = false;

  friend bool operator==(const EffectSettings&, const EffectSettings&) = default;
};

// Sets one value from "NAME=VALUE": a name of kEffectValues with an integer
// in its range, or FlipVertical / FlipHorizontal with 0 or 1. Returns an
// empty text on success, else the reason (the settings stay unchanged).
QString applyEffectSetting(EffectSettings& settings, const QString& nameEqualsValue);

}  // namespace ferrowind
