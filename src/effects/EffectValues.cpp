/*
 * Checks the effect values by walking kEffectValues, stopping at the first non-zero.
 */
#include "effects/EffectValues.h"

namespace ferrowind {

bool EffectValues::valuesAllZero() const {
  for (const EffectValueInfo& info : kEffectValues) {
    if (this->*info.field != 0) return false;
  }
  return true;
}

}  // namespace ferrowind
