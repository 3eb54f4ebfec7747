#pragma once

#include <QString>

#include <memory>

extern "C" {
#include <libavformat/avio.h>
}

namespace ferrowind {

class DvdTitleStream;
struct DvdInput;

// A DVD title served to libavformat as an I/O context of its own.
class DvdIoSource {
 public:
  explicit DvdIoSource(std::unique_ptr<DvdTitleStream> stream);
  ~DvdIoSource();
  DvdIoSource(const DvdIoSource&) = delete;
  DvdIoSource& operator=(const DvdIoSource&) = delete;

  // Null with a reason when the title does not open.
  static std::unique_ptr<DvdIoSource> open(const DvdInput& input, QString* reason);

  AVIOContext* context() const { return m_context; }

 private:
  static int readPacket(void* opaque, uint8_t* data, int size);
  static int64_t seek(void* opaque, int64_t offset, int whence);

  std::unique_ptr<DvdTitleStream> m_stream;
  AVIOContext* m_context = nullptr;
};

}  // namespace ferrowind
