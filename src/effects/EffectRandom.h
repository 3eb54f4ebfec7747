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

  // Where `steps` more calls of random(n) (any n above 0) would leave the
  // generator, in O(log steps): lets bands of a picture draw their share
  // of one sequence apart.
  void advance(uint64_t steps);
  // Passes over `count` Reseeds: after seedRepeatable the next Reseed takes
  // the seed it would take after `count` more; with clock seeds there is
  // nothing to pass over.
  void skipReseeds(uint64_t count) {
    if (m_repeatable) m_sequence += count;
  }

 private:
  uint32_t m_state = 0;
  bool m_repeatable = false;
  uint64_t m_sequence = 0;
};

}  // namespace ferrowind
