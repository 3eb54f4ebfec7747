#include "editmedia/EditorFrameSource.h"

#include "dvdtitles/DvdInputText.h"
#include "sources/TDVDItem.h"

namespace ferrowind {

bool EditorFrameSource::openInput(const QString& inputName) {
  m_decoder.close();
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

bool EditorFrameSource::showAt(int64_t positionMicros) {
  if (!m_decoder.seek(positionMicros)) return false;
  return m_decoder.decodeNextPicture() && takePicture();
}

bool EditorFrameSource::takePicture() {
  const int width = m_decoder.pictureWidth();
  const int height = m_decoder.pictureHeight();
  if (width <= 0 || height <= 0) return false;
  if (m_working.width() != width || m_working.height() != height) m_working.resize(width, height);
  return m_decoder.copyPicture(m_working.view());
}

}  // namespace ferrowind
