#pragma once

#include <cstdint>

namespace ferrowind {

// The pseudo-random generator of the effects: Random(n) and Reseed.
// By default Reseed takes its seed from the high-resolution clock. After
// seedRepeatable(seed) every later Reseed takes the next seed of a fixed
// sequence instead, so that a run can be repeated exactly.
class EffectRandom {
 public:
  EffectRandom();

  // A uniform integer 0 ... n - 1; 0 when n is below 1.
  int random(int n) {
    if (n <= 0) return 0;
    m_state = m_state * 134775813u + 1u;
    return static_cast<int>((static_cast<uint64_t>(m_state) * static_cast<uint32_t>(n)) >> 32);
  }

  void reseed();
  uint32_t seed() const { return m_state; }

  void seedRepeatable(uint64_t seed);

 private:
  uint32_t m_state = 0;
  bool m_repeatable = false;
  uint64_t m_sequence = 0;
};

}  // namespace ferrowind
