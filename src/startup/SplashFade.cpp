/*
 * Steps the splash through fade in, hold and fade out, with the two timer flags telling the caller
 * which timer should run. start() comes first; fadeTick, holdTick and click then move the state
 * on.
 */
#include "startup/SplashFade.h"

namespace ferrowind {

void SplashFade::start() {
  m_fadeTimer = true;
  m_holdTimer = false;
  m_level = 0;
  m_fadingOut = false;
}

SplashFade::Step SplashFade::fadeTick() {
  Step step;
  if (!m_fadeTimer) return step;
  // Level 255 is still shown; the next tick finds 270 and begins the hold.
  if (m_level >= 256) {
    m_level = 255;
    m_fadeTimer = false;
    m_holdTimer = true;
    return step;
  }
  step.setOpacity = true;
  step.opacity = m_level & 0xff;
  m_level += m_fadingOut ? -10 : 15;
  // Fading out runs 255, 245 down to 5, and the step showing 5 also closes.
  if (m_level < 0) {
    m_fadeTimer = false;
    step.close = true;
  }
  return step;
}

void SplashFade::holdTick() {
  if (!m_holdTimer) return;
  m_fadingOut = true;
  m_holdTimer = false;
  m_fadeTimer = true;
}

SplashFade::Step SplashFade::click() {
  Step step;
  if (m_fadeTimer && !m_fadingOut) {
    m_level = 255;
    step.setOpacity = true;
    step.opacity = 255;
    m_fadeTimer = false;
    m_holdTimer = true;
  } else if (m_holdTimer) {
    holdTick();
  }
  return step;
}

}  // namespace ferrowind
