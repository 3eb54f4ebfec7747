/*
 * Accepts a clip only after one picture has been decoded from it and the reader rewound.
 */
#include "media/probe/OldFilmClip.h"

#include "common/ProgramLayout.h"

namespace ferrowind {

QString OldFilmClip::defaultPath() { return programLayout().oldFilmClip; }

bool OldFilmClip::open(const QString& path) {
  m_error.clear();
  if (!m_decoder.open(path)) {
    m_error = m_decoder.lastError();
    return false;
  }
  // The trial decode consumes the first picture, so the seek makes playback start with it again.
  if (m_decoder.facts().videoStreamIndex < 0 || !m_decoder.decodeNextPicture() || !m_decoder.seek(0)) {
    m_decoder.close();
    m_error = QStringLiteral("\"%1\" holds no video picture").arg(path);
    return false;
  }
  return true;
}

}  // namespace ferrowind
