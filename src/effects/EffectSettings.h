#pragma once

#include <QString>

#include <array>

namespace ferrowind {

// One set of effect values for a render; 0 means off. The twelve values are
// in the item record's order.
struct EffectSettings {
  int Brightness = 0;
  int Mosaic = 0;
  int Contrast = 0;
  int Saturation = 0;
  int Blur = 0;
  int Sharpen = 0;
  int Emboss = 0;
  int Noise = 0;
  int OldFilm = 0;
  int Red = 0;
  int Green = 0;
  int Blue = 0;
  bool FlipVertical = false;
  bool FlipHorizontal = false;

  // All twelve values zero (the flips do not count).
  bool valuesAllZero() const;
  friend bool operator==(const EffectSettings&, const EffectSettings&) = default;
};

struct EffectValueInfo {
  const char* name;
  int minValue;
  int maxValue;
  int EffectSettings::*field;
};

// The twelve effect values with their ranges, in the item record's order.
inline constexpr std::array<EffectValueInfo, 12> kEffectValues{{
    {"Brightness", -255, 255, &EffectSettings::Brightness},
    {"Mosaic", 0, 30, &EffectSettings::Mosaic},
    {"Contrast", -255, 255, &EffectSettings::Contrast},
    {"Saturation", -255, 255, &EffectSettings::Saturation},
    {"Blur", 0, 10, &EffectSettings::Blur},
    {"Sharpen", 0, 10, &EffectSettings::Sharpen},
    {"Emboss", 0, 10, &EffectSettings::Emboss},
    {"Noise", 0, 255, &EffectSettings::Noise},
    {"OldFilm", 0, 30, &EffectSettings::OldFilm},
    {"Red", -255, 255, &EffectSettings::Red},
    {"Green", -255, 255, &EffectSettings::Green},
    {"Blue", -255, 255, &EffectSettings::Blue},
}};

// Sets one value from "NAME=VALUE": a name of kEffectValues with an integer
// in its range, or FlipVertical / FlipHorizontal with 0 or 1. Returns an
// empty text on success, else the reason (the settings stay unchanged).
QString applyEffectSetting(EffectSettings& settings, const QString& nameEqualsValue);

}  // namespace ferrowind
