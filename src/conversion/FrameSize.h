#pragma once

namespace ferrowind {

// A picture size in pixels; 0 x 0 stands for none.
struct FrameSize {
  int width = 0;
  int height = 0;

  bool isSet() const { return width > 0 && height > 0; }
  bool operator==(const FrameSize&) const = default;
};

}  // namespace ferrowind
