/*
 * Turns a worker's "key=value" progress text, arriving in chunks cut anywhere, into one record per
 * block; the unfinished line and block wait in members for the next call.
 */
#include "media/transcode/EncoderProgress.h"

namespace ferrowind {

std::vector<WorkerProgress> WorkerProgressReader::feed(const char* data, size_t size) {
  std::vector<WorkerProgress> done;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c != '\n') {
      // Bytes past 4096 are dropped until the newline, so an endless line cannot grow the buffer.
      if (c != '\r' && m_line.size() < 4096) m_line += c;
      continue;
    }
    const int equals = m_line.indexOf('=');
    // Skips lines without '=' (-1) or with nothing before it (0).
    if (equals > 0) {
      const QByteArray key = m_line.left(equals).trimmed();
      const QByteArray value = m_line.mid(equals + 1).trimmed();
      bool ok = false;
      if (key == "out_time_us" || key == "out_time_ms") {
        // Both keys carry microseconds; "N/A" before the first packet.
        const qlonglong micros = value.toLongLong(&ok);
        if (ok) m_block.outTimeMicros = micros;
      } else if (key == "fps") {
        const double fps = value.toDouble(&ok);
        if (ok) m_block.fps = fps;
      } else if (key == "progress") {
        m_block.end = value == "end";
        done.push_back(m_block);
        // Starting afresh keeps one block's values from showing up in the next when a key is
        // absent or unparsable.
        m_block = WorkerProgress{};
      }
    }
    m_line.clear();
  }
  return done;
}

}  // namespace ferrowind
