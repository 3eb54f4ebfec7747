#include "editmedia/EditorFrameSource.h"

#include "dvdtitles/DvdInputText.h"
#include "effects/BandPool.h"
#include "sources/TDVDItem.h"

#include <algorithm>

namespace ferrowind {

bool EditorFrameSource::openInput(const QString& inputName) {
  m_decoder.close();
  // Playback decodes two pictures a tick: on several threads 1080p keeps up.
  m_decoder.setPictureThreads(std::min(BandPool::usableCpuCount(), 8));
  m_inputName = inputName;
  return m_decoder.open(inputName) && usable();
}

bool EditorFrameSource::open(const TDVDItem& item, bool dvdMode, QString* openedInput) {
  m_decoder.close();
  if (!dvdMode) {
    if (openedInput) *openedInput = item.SourcePath;
    return openInput(item.SourcePath);
  }
  const QString input = openWithChapterRetry(item, dvdSourceOf(item, QString()),
                                             [this](const QString& text) { return openInput(text); });
  if (openedInput) *openedInput = input;
  return !input.isEmpty() && usable();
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
  if (nearStart && m_decoder.open(m_inputName) && m_decoder.decodeNextPicture() &&
      m_decoder.picturePositionMicros() <= positionMicros) {
    return readForwardTo(positionMicros);
  }
  // What the prober lands on is shown when it cannot reach the position.
  if (!m_decoder.isOpen() && !m_decoder.open(m_inputName)) return false;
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
  return m_decoder.copyPicture(m_working.view());
}

}  // namespace ferrowind
