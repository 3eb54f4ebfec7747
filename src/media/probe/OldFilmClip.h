#pragma once

#include "effects/OldFilmFrameSource.h"
#include "media/probe/TFFDecoder.h"

#include <QString>

namespace ferrowind {

// The old-film clip read through the prober.
class OldFilmClip : public OldFilmFrameSource {
 public:
  // The program's clip: Data/oldfilm.dat in the program folder.
  static QString defaultPath();

  // False with lastError() when the file does not open or holds no picture.
  bool open(const QString& path);
  QString lastError() const { return m_error; }

  bool decodeNextPicture() override { return m_decoder.decodeNextPicture(); }
  bool atEnd() const override { return m_decoder.atEnd(); }
  bool seekToStart() override { return m_decoder.seek(0); }
  int pictureWidth() const override { return m_decoder.pictureWidth(); }
  int pictureHeight() const override { return m_decoder.pictureHeight(); }
  bool copyPicture(const BitmapView& target) const override { return m_decoder.copyPicture(target); }
  int64_t picturePosition() const override { return m_decoder.picturePositionMicros(); }

 private:
  TFFDecoder m_decoder;
  QString m_error;
};

}  // namespace ferrowind
