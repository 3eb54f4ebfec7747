#pragma once

#include <QRect>

// Places of the preview's controls on the main window, inside the preview
// area the backgrounds leave (8, 98, 298 x 290).
namespace ferrowind::layout {

inline constexpr QRect kDisplay(12, 102, 290, 166);
inline constexpr QRect kPositionBar(17, 272, 279, 18);
inline constexpr QPoint kPlayedGauge(23, 291);
inline constexpr int kGaugeHeight = 4;
inline constexpr QRect kElapsedLabel(17, 299, 56, 16);
inline constexpr QRect kSlashLabel(73, 299, 8, 16);
inline constexpr QRect kTotalLabel(83, 299, 56, 16);
inline constexpr QRect kPlayButton(17, 324, 40, 40);
inline constexpr QRect kStopButton(61, 324, 40, 40);
inline constexpr QRect kSnapButton(113, 324, 40, 40);
inline constexpr QRect kSnotButton(153, 326, 13, 36);
inline constexpr QRect kSoundButton(178, 332, 24, 24);
inline constexpr QRect kVolumeBar(206, 330, 86, 18);
inline constexpr QPoint kVolumeGauge(213, 350);

}  // namespace ferrowind::layout
