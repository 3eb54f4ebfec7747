#pragma once

namespace ferrowind {

// The splash's fade in, hold and fade out as a small state machine, kept
// apart from the window so that its timing can be checked step by step.
class SplashFade {
 public:
  struct Step {
    bool setOpacity = false;
    int opacity = 0;   // 0..255
    bool close = false;
  };

  void start();                 // shown: fade in from 0
  Step fadeTick();              // the 30 ms timer
  void holdTick();              // the 2000 ms timer
  Step click();                 // mouse pressed or released on the picture

  bool fadeTimerRunning() const { return m_fadeTimer; }
  bool holdTimerRunning() const { return m_holdTimer; }
  bool fadingOut() const { return m_fadingOut; }
  int level() const { return m_level; }

 private:
  int m_level = 0;
  bool m_fadingOut = false;
  bool m_fadeTimer = false;
  bool m_holdTimer = false;
};

}  // namespace ferrowind
