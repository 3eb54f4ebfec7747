#include "media/editmedia/EditorFrameSource.h"

#include "dvdtitles/DvdInputText.h"
#include "effects/BandPool.h"
#include "sources/TDVDItem.h"

#include <algorithm>

namespace ferrowind {

bool EditorFrameSource::openInput(const QString& inputName) {
  m_decoder.close();
  m_subtitle.close();
  // Playback decodes two pictures a tick: on several threads 1080p keeps up.
  m_decoder.setPictureThreads(std::min(BandPool::usableCpuCount(), 8));
  m_inputName = inputName;
  m_title.reset();
  return m_decoder.open(inputName) && usable();
}

bool EditorFrameSource::openTitle(const DvdInput& title) {
  m_decoder.close();
  m_subtitle.close();
  m_inputName.clear();
  m_title = title;
  return m_decoder.open(title) && usable();
}

bool EditorFrameSource::reopen() { return m_title ? m_decoder.open(*m_title) : m_decoder.open(m_inputName); }

bool EditorFrameSource::open(const TDVDItem& item, bool dvdMode) {
  m_decoder.close();
  if (!dvdMode) {
    if (!openInput(item.SourcePath)) return false;
    // A subtitle that cannot be read leaves the pictures plain; the
    // conversion says why.
    if (item.BurnSubtitle > 0) burnSubtitle(item.BurnSubtitle - 1, item.ForcedSubtitlesOnly);
    return true;
  }
  return openWithChapterRetry(item, dvdSourceOf(item, QString()),
                              [this](const DvdInput& title) { return openTitle(title); })
             .has_value() &&
         usable();
}

bool EditorFrameSource::burnSubtitle(int ordinal, bool forcedOnly) {
  m_subtitle.close();
  if (ordinal < 0) return true;
  return !m_inputName.isEmpty() && m_subtitle.open(m_inputName, ordinal, forcedOnly);
}

bool EditorFrameSource::usable() const { return m_decoder.isOpen() && m_decoder.facts().videoStreamIndex >= 0; }

namespace {

int64_t frameMicrosOf(const TFFDecoder& decoder) {
  const double rate = decoder.facts().frameRate;
  return rate > 0 ? int64_t(1e6 / rate) : 40000;
}

}  // namespace

int64_t EditorFrameSource::frameMicros() const { return frameMicrosOf(m_decoder); }

bool EditorFrameSource::landedLate(int64_t positionMicros) const {
  return m_decoder.picturePositionMicros() - positionMicros >= frameMicrosOf(m_decoder);
}

bool EditorFrameSource::decodeAt(int64_t positionMicros) {
  positionMicros = std::max<int64_t>(positionMicros, 0);
  if (!m_decoder.seek(positionMicros)) return false;
  bool decoded = m_decoder.decodeNextPicture();
  if (decoded && !landedLate(positionMicros)) return true;
  // Landed past the position (or nothing came out): go back further each
  // time, then read forward to the position.
  bool nearStart = false;
  for (int64_t backMicros = 500000; backMicros <= 8000000; backMicros *= 2) {
    const int64_t from = std::max<int64_t>(positionMicros - backMicros, 0);
    nearStart = from == 0;
    if (nearStart) break;
    if (!m_decoder.seek(from)) return false;
    decoded = m_decoder.decodeNextPicture();
    if (decoded && m_decoder.picturePositionMicros() <= positionMicros) return readForwardTo(positionMicros);
  }
  // Near the start a program stream's seek can land in its second group of
  // pictures; reading from the start of the input finds the position.
  if (nearStart && reopen() && m_decoder.decodeNextPicture() &&
      m_decoder.picturePositionMicros() <= positionMicros) {
    return readForwardTo(positionMicros);
  }
  // What the prober lands on is shown when it cannot reach the position.
  if (!m_decoder.isOpen() && !reopen()) return false;
  if (!m_decoder.seek(positionMicros)) return false;
  return m_decoder.decodeNextPicture();
}

bool EditorFrameSource::readForwardTo(int64_t positionMicros) {
  while (m_decoder.picturePositionMicros() < positionMicros) {
    if (!m_decoder.decodeNextPicture()) return false;
  }
  return true;
}

bool EditorFrameSource::showAt(int64_t positionMicros) { return decodeAt(positionMicros) && takePicture(); }

bool EditorFrameSource::takePicture() {
  const int width = m_decoder.pictureWidth();
  const int height = m_decoder.pictureHeight();
  if (width <= 0 || height <= 0) return false;
  if (m_working.width() != width || m_working.height() != height) m_working.resize(width, height);
  m_workingPosition = m_decoder.picturePositionMicros();
  if (!m_decoder.copyPicture(m_working.view())) return false;
  if (subtitleFollowsCrop()) m_plain = m_working;
  drawSubtitleOnto(m_working);
  return true;
}

void EditorFrameSource::drawSubtitleOnto(Frame24& picture) {
  // Subtitles are timed by the file's own clock.
  if (m_subtitle.isOpen()) m_subtitle.drawAt(m_workingPosition + m_decoder.facts().startMicros, picture.view());
}

}  // namespace ferrowind
