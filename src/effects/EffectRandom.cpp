#include "effects/EffectRandom.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace ferrowind {

namespace {

// Spreads neighbouring clock readings or sequence numbers over the whole
// seed range, so that seeds taken a few nanoseconds apart differ widely.
uint32_t mixSeed(uint64_t value) {
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(value ^ (value >> 31));
}

}  // namespace

EffectRandom::EffectRandom() { reseed(); }

void EffectRandom::reseed() {
  if (m_repeatable) {
    m_state = mixSeed(++m_sequence);
    return;
  }
  // The old-film look reseeds once per pixel; the time-stamp counter is the
  // high-resolution clock that can be read that often.
#if defined(__x86_64__) || defined(__i386__)
  const uint64_t ticks = __rdtsc();
#else
  const uint64_t ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
  m_state = mixSeed(ticks);
}

void EffectRandom::advance(uint64_t steps) {
  // state' = a state + c, composed with itself by squaring.
  uint32_t multiplier = 1, increment = 0;
  uint32_t stepMultiplier = 134775813u, stepIncrement = 1u;
  for (; steps > 0; steps >>= 1) {
    if (steps & 1) {
      multiplier *= stepMultiplier;
      increment = increment * stepMultiplier + stepIncrement;
    }
    stepIncrement *= stepMultiplier + 1u;
    stepMultiplier *= stepMultiplier;
  }
  m_state = m_state * multiplier + increment;
}

void EffectRandom::seedRepeatable(uint64_t seed) {
  m_repeatable = true;
  m_sequence = seed * 0x100000001B3ull;
  m_state = mixSeed(seed);
}

}  // namespace ferrowind
