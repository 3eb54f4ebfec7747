#pragma once

#include "effects/OldFilmFrameSource.h"

#include <cstdint>
#include <vector>

// A clip of uniform grey pictures, one level per picture, that reports its
// end like the prober: the decode that runs past the last picture fails.
class FakeClip : public ferrowind::OldFilmFrameSource {
 public:
  explicit FakeClip(std::vector<int> levels, int width = 4, int height = 3)
      : m_levels(std::move(levels)), m_width(width), m_height(height) {}

  bool decodeNextPicture() override {
    ++decodes;
    if (m_failing || m_next >= static_cast<int>(m_levels.size())) {
      m_atEnd = !m_failing;
      return false;
    }
    m_current = m_next++;
    return true;
  }
  bool atEnd() const override { return m_atEnd; }
  bool seekToStart() override {
    ++seeks;
    m_next = 0;
    m_atEnd = false;
    return true;
  }
  int pictureWidth() const override { return m_width; }
  int pictureHeight() const override { return m_height; }
  bool copyPicture(const ferrowind::BitmapView& target) const override {
    if (m_current < 0) return false;
    for (int y = 0; y < target.height; ++y)
      for (int x = 0; x < target.width * target.bytesPerPixel; ++x)
        target.bits[y * target.stride + x] = static_cast<uint8_t>(m_levels[m_current]);
    return true;
  }

  int64_t picturePosition() const override { return m_current; }

  int current() const { return m_current; }
  // Every decode fails without reaching the end, like a damaged file.
  void breakIt() { m_failing = true; }

  int decodes = 0;
  int seeks = 0;

 private:
  std::vector<int> m_levels;
  int m_width, m_height;
  int m_next = 0;
  int m_current = -1;
  bool m_atEnd = false;
  bool m_failing = false;
};
