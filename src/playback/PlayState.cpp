/*
 * Maps each play state to a name and to a set of control changes. It touches no widget itself: the
 * caller applies the returned StateControls.
 */
#include "playback/PlayState.h"

namespace ferrowind {

const char* playStateName(TPlayState state) {
  switch (state) {
    case TPlayState::psPlay: return "psPlay";
    case TPlayState::psPause: return "psPause";
    case TPlayState::psResume: return "psResume";
    case TPlayState::psStep: return "psStep";
    case TPlayState::psStop: return "psStop";
    case TPlayState::psEnd: return "psEnd";
  }
  return "?";
}

StateControls controlsForState(TPlayState state) {
  StateControls controls;
  switch (state) {
    case TPlayState::psPlay:
    case TPlayState::psResume:
      controls.pauseVisible = true;
      controls.playingControlsEnabled = true;
      break;
    // These keep the defaults: Play replaces Pause, and both optionals stay empty, so the enabled
    // states do not change.
    case TPlayState::psPause:
    case TPlayState::psStep:
      break;
    case TPlayState::psStop:
      controls.playEnabled = true;
      controls.playingControlsEnabled = false;
      controls.repaintDisplay = true;
      controls.resetPositionBar = true;
      break;
    // The playing controls are left as they were, so the position bar is not disabled at the end.
    case TPlayState::psEnd:
      controls.playEnabled = true;
      controls.pauseAndRewind = true;
      break;
  }
  return controls;
}

}  // namespace ferrowind
