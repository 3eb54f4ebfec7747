#pragma once

#include <array>
#include <cstddef>

namespace ferrowind {

// The twelve effect values of an item, in its record order; 0 means off.
struct EffectValues {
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

  bool valuesAllZero() const;
  friend bool operator==(const EffectValues&, const EffectValues&) = default;
};

struct EffectValueInfo {
  const char* name;  // the field's name in item JSON and in NAME=VALUE settings
  int minValue;
  int maxValue;
  int EffectValues::*field;
  const char* caption;  // what the editor's tab and label call it
};

// The effects table: every value's name, range, field and caption, in record
// order.
inline constexpr std::array<EffectValueInfo, 12> kEffectValues{{
    {"Brightness", -255, 255, &EffectValues::Brightness, "Brightness"},
    {"Mosaic", 0, 30, &EffectValues::Mosaic, "Mosaic"},
    {"Contrast", -255, 255, &EffectValues::Contrast, "Contrast"},
    {"Saturation", -255, 255, &EffectValues::Saturation, "Saturation"},
    {"Blur", 0, 10, &EffectValues::Blur, "Blur"},
    {"Sharpen", 0, 10, &EffectValues::Sharpen, "Sharpen"},
    {"Emboss", 0, 10, &EffectValues::Emboss, "Emboss"},
    {"Noise", 0, 255, &EffectValues::Noise, "Noise"},
    {"OldFilm", 0, 30, &EffectValues::OldFilm, "Old Film"},
    {"Red", -255, 255, &EffectValues::Red, "Red"},
    {"Green", -255, 255, &EffectValues::Green, "Green"},
    {"Blue", -255, 255, &EffectValues::Blue, "Blue"},
}};

namespace detail {
constexpr bool eachFieldOnce() {
  for (std::size_t i = 0; i < kEffectValues.size(); ++i) {
    for (std::size_t j = i + 1; j < kEffectValues.size(); ++j) {
      if (kEffectValues[i].field == kEffectValues[j].field) return false;
    }
  }
  return true;
}
}  // namespace detail

// A value added to the struct and not to the table (or named twice in it)
// would be left out of the JSON, the overrides and the no-effect test.
static_assert(detail::eachFieldOnce() && sizeof(EffectValues) == kEffectValues.size() * sizeof(int),
              "kEffectValues names every field of EffectValues exactly once");

}  // namespace ferrowind
