#pragma once

#include "common/BitmapView.h"

#include <cstdint>

namespace ferrowind {

// The old-film clip as the composition reads it: a looping source of
// pictures. The program's reader decodes data/oldfilm.dat; tests may feed
// pictures of their own.
class OldFilmFrameSource {
 public:
  virtual ~OldFilmFrameSource() = default;
  // True when a picture came out; false at the end or on an error.
  virtual bool decodeNextPicture() = 0;
  virtual bool atEnd() const = 0;
  virtual bool seekToStart() = 0;
  virtual int pictureWidth() const = 0;
  virtual int pictureHeight() const = 0;
  // Copies the last picture into `target` (scaled to its size when needed).
  virtual bool copyPicture(const BitmapView& target) const = 0;
  // Where the last picture lies in the clip, in any measure that tells its
  // pictures apart.
  virtual int64_t picturePosition() const = 0;
};

}  // namespace ferrowind
