#pragma once

#include <optional>

namespace ferrowind {

// The player's play states, reported as events.
enum class TPlayState { psPlay, psPause, psResume, psStep, psStop, psEnd };

const char* playStateName(TPlayState state);

// What a play state does to the preview's controls. An empty optional leaves
// that control as it is.
struct StateControls {
  bool pauseVisible = false;                   // Pause shown, Play hidden (else the reverse)
  std::optional<bool> playEnabled;             // Play_Button
  std::optional<bool> playingControlsEnabled;  // Stop_Button, snap_button, the position bar
  bool repaintDisplay = false;
  bool resetPositionBar = false;
  bool pauseAndRewind = false;                 // pause, then seek to 0 without waiting
};

StateControls controlsForState(TPlayState state);

}  // namespace ferrowind
