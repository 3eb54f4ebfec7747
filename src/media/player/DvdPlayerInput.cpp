/*
 * Connects the player's input interface to a DVD title stream: the opener parses the input text,
 * opens the title and wraps the stream in a reader that owns it.
 */
#include "media/player/DvdPlayerInput.h"

#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DvdTitleStream.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ferrowind::media {
namespace {

class DvdTitleReader final : public PlayerInputReader {
 public:
  explicit DvdTitleReader(std::unique_ptr<DvdTitleStream> stream) : m_stream(std::move(stream)) {}

  int64_t read(char* buffer, uint64_t size) override {
    // Clamped because a larger unsigned size would turn negative as int64_t and read nothing.
    const auto wanted = int64_t(std::min<uint64_t>(size, uint64_t(INT64_MAX)));
    return m_stream->read(reinterpret_cast<uint8_t*>(buffer), wanted);
  }
  // Success returns the new position; an offset outside the title gives -1 and leaves the position
  // unchanged.
  int64_t seek(int64_t offset) override { return m_stream->seek(offset) ? offset : -1; }
  int64_t size() override { return m_stream->size(); }

 private:
  std::unique_ptr<DvdTitleStream> m_stream;
};

}  // namespace

PlayerInputOpener dvdTitleInputOpener() {
  return [](const QString& text) -> std::unique_ptr<PlayerInputReader> {
    // Filled by the failing step but not passed on; the caller sees just a null reader.
    QString reason;
    const std::optional<DvdInput> input = parseDvdInputText(text, &reason);
    if (!input) return nullptr;
    std::unique_ptr<DvdTitleStream> stream = DvdTitleStream::open(*input, &reason);
    if (!stream) return nullptr;
    return std::make_unique<DvdTitleReader>(std::move(stream));
  };
}

}  // namespace ferrowind::media
