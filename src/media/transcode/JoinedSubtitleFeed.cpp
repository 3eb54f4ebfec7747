/*
 * Joins subtitle lines from several files into one Matroska stream written to a descriptor, which
 * it leaves open. Pieces are handled in order: each is opened, its lines are cut to the piece's
 * span and moved to its offset, and one writer shared by all pieces muxes them. The first piece
 * supplies the codec parameters. A failed packet write ends the work as a success, while a piece
 * that cannot be opened or a refused header is an error. The trailer is written when the writer is
 * destroyed.
 */
#include "media/transcode/JoinedSubtitleFeed.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace ferrowind {
namespace {

// A line may begin this long before a span's start and still show in it.
constexpr int64_t kLineLeadMicros = 30 * 1000000LL;
constexpr int kIoBytes = 64 * 1024;
constexpr AVRational kMicros{1, 1000000};

// A pipe may accept only part of the buffer, so this loops until all is written. A vanished reader
// shows up as EPIPE only if SIGPIPE is ignored or blocked; by default that signal ends the
// process.
int writeToDescriptor(void* opaque, uint8_t* data, int size) {
  const int fd = *static_cast<int*>(opaque);
  int done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, data + done, size_t(size - done));
    if (put > 0) {
      done += int(put);
    } else if (put < 0 && errno != EINTR) {
      return AVERROR(errno);
    }
  }
  return size;
}

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputFile = std::unique_ptr<AVFormatContext, InputCloser>;

InputFile openPiece(const SubtitlePiece& piece, QString* errorText) {
  AVFormatContext* context = nullptr;
  // The prefix keeps a file name containing a colon from being taken for a protocol.
  const QByteArray url = ("file:" + piece.file).toUtf8();
  if (avformat_open_input(&context, url.constData(), nullptr, nullptr) < 0) {
    *errorText = QStringLiteral("Cannot read the subtitles of \"%1\".").arg(piece.file);
    return nullptr;
  }
  InputFile file(context);
  if (piece.streamIndex < 0 || piece.streamIndex >= int(context->nb_streams) ||
      context->streams[piece.streamIndex]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) {
    *errorText = QStringLiteral("\"%1\" has no subtitle stream %2.").arg(piece.file).arg(piece.streamIndex);
    return nullptr;
  }
  // Lets the demuxer skip the other streams; copyPiece still checks the stream of each packet.
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    context->streams[i]->discard = int(i) == piece.streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
  return file;
}

class TrackWriter {
 public:
  explicit TrackWriter(int fd) : m_fd(fd) {}
  // The trailer is valid only after a header. The I/O buffer is freed through pb because the
  // library may have replaced the one begin() allocated, and a custom pb is not freed with the
  // format context.
  ~TrackWriter() {
    if (m_output) {
      if (m_headerWritten) av_write_trailer(m_output);
      if (m_output->pb) {
        av_freep(&m_output->pb->buffer);
        avio_context_free(&m_output->pb);
      }
      avformat_free_context(m_output);
    }
  }

  // The stream as the first piece's; false when the muxer refuses it.
  bool begin(const AVStream* source) {
    if (avformat_alloc_output_context2(&m_output, nullptr, "matroska", nullptr) < 0 || !m_output) return false;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBytes));
    m_output->pb = avio_alloc_context(buffer, kIoBytes, 1, &m_fd, nullptr, writeToDescriptor, nullptr);
    if (!m_output->pb) return false;
    m_output->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVStream* stream = avformat_new_stream(m_output, nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, source->codecpar) < 0) return false;
    // The tag belongs to the source's container; 0 lets the Matroska muxer choose its own.
    stream->codecpar->codec_tag = 0;
    // Only a request: the muxer may change it while writing the header, so write() reads the time
    // base back.
    stream->time_base = AVRational{1, 1000};
    if (avformat_write_header(m_output, nullptr) < 0) return false;
    m_headerWritten = true;
    return true;
  }

  // False when the reader went away.
  bool write(AVPacket* packet, int64_t startMicros, int64_t durationMicros) {
    // Starts never run backwards, even across pieces: after a line at 5,000,000, one at 4,900,000
    // is written at 5,000,000 with its duration unchanged.
    startMicros = std::max(startMicros, m_lastStart);
    m_lastStart = startMicros;
    const AVRational base = m_output->streams[0]->time_base;
    packet->stream_index = 0;
    packet->pts = packet->dts = av_rescale_q(startMicros, kMicros, base);
    packet->duration = durationMicros > 0 ? av_rescale_q(durationMicros, kMicros, base) : 0;
    packet->pos = -1;
    return av_write_frame(m_output, packet) >= 0;
  }

 private:
  int m_fd;
  AVFormatContext* m_output = nullptr;
  bool m_headerWritten = false;
  int64_t m_lastStart = 0;
};

// Copies the piece's lines that show within its span; false when the reader
// went away.
bool copyPiece(AVFormatContext* input, const SubtitlePiece& piece, TrackWriter& writer) {
  const AVStream* stream = input->streams[piece.streamIndex];
  // Spans count from the file's first timestamp, which need not be 0.
  const int64_t origin = input->start_time != AV_NOPTS_VALUE ? input->start_time : 0;
  const int64_t from = origin + piece.startMicros;
  const int64_t to = from + piece.spanMicros;
  if (from - kLineLeadMicros > origin) {
    // The result can be ignored: without the seek, reading starts earlier and the checks below
    // drop lines before the span.
    av_seek_frame(input, -1, from - kLineLeadMicros, AVSEEK_FLAG_BACKWARD);
  }
  AVPacket* packet = av_packet_alloc();
  bool readerThere = true;
  while (readerThere && av_read_frame(input, packet) >= 0) {
    const int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (packet->stream_index != piece.streamIndex || at == AV_NOPTS_VALUE) {
      av_packet_unref(packet);
      continue;
    }
    const int64_t start = av_rescale_q(at, stream->time_base, kMicros);
    const int64_t length = packet->duration > 0 ? av_rescale_q(packet->duration, stream->time_base, kMicros) : 0;
    // Lines are taken to come in order of start, so the first one past the span ends the piece.
    if (start >= to) {
      av_packet_unref(packet);
      break;
    }
    // With a span of 10 to 20 s and an offset of 60 s, a line at 8 s lasting 5 s ends at 13 s, is
    // shown from 10 s, and is written at 60 s for 3 s.
    const int64_t end = length > 0 ? std::min(start + length, to) : 0;
    if (length > 0 && end <= from) {
      av_packet_unref(packet);
      continue;
    }
    // Without a length nobody can tell whether an earlier line still shows, so only those starting
    // within the span are kept.
    if (length == 0 && start < from) {
      av_packet_unref(packet);
      continue;
    }
    const int64_t shown = std::max(start, from);
    readerThere = writer.write(packet, shown - from + piece.offsetMicros, length > 0 ? end - shown : 0);
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  return readerThere;
}

}  // namespace

bool writeJoinedSubtitles(const std::vector<SubtitlePiece>& pieces, int fd, QString* errorText) {
  TrackWriter writer(fd);
  bool begun = false;
  for (const SubtitlePiece& piece : pieces) {
    QString error;
    InputFile input = openPiece(piece, &error);
    if (!input) {
      if (errorText) *errorText = error;
      return false;
    }
    if (!begun) {
      if (!writer.begin(input->streams[piece.streamIndex])) {
        if (errorText) *errorText = QStringLiteral("Cannot write the joined subtitles of \"%1\".").arg(piece.file);
        return false;
      }
      begun = true;
    }
    // The reader may stop once it has enough, so this is no error and the remaining pieces are not
    // opened.
    if (!copyPiece(input.get(), piece, writer)) return true;
  }
  return true;
}

}  // namespace ferrowind
