#pragma once

#include "common/BitmapView.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ferrowind {

// The subtitle a conversion burns into a file's picture, drawn onto the
// editor's pictures as the output draws it: a text track through libass with
// the styles it is written with (and the fonts the file carries), a picture
// track (PGS, VobSub) decoded with libavcodec and laid over the picture at its
// own place, unscaled. Times are the file's own clock.
class BurntSubtitle {
 public:
  BurntSubtitle();
  ~BurntSubtitle();
  BurntSubtitle(const BurntSubtitle&) = delete;
  BurntSubtitle& operator=(const BurntSubtitle&) = delete;

  // Reads subtitle stream `ordinal` (among the file's subtitle streams, from
  // 0) whole. `forcedOnly` keeps only the entries a picture track marks
  // forced, as the conversion's decoder does. False with lastError() when
  // the file or the stream cannot be read.
  bool open(const QString& file, int ordinal, bool forcedOnly);
  void close();
  bool isOpen() const;
  bool picture() const;
  QString lastError() const;

  // Draws what shows at `fileMicros` onto a BGR or BGRX picture; true when
  // anything was drawn.
  bool drawAt(int64_t fileMicros, const BitmapView& target);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace ferrowind
