/*
 * Draws one subtitle track of a media file onto BGR pictures at a given file time. open() reads
 * the track through at once with FFmpeg: picture subtitles become run-length entries sorted by
 * start, text subtitles go as ASS lines into a libass track. drawAt() then needs the file no more
 * and picks drawPicture or drawText by the kind of track. Impl owns this state; release() returns
 * it to closed and runs before a new read, on failure and at destruction.
 */
#include "media/editmedia/BurntSubtitle.h"

#include "media/probe/AvErrorText.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

extern "C" {
#include <ass/ass.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace ferrowind {
namespace {

constexpr int64_t kUnbounded = std::numeric_limits<int64_t>::max();

// One rectangle of a picture subtitle: its palette indices row by row as
// runs (count, index), which keeps a film's worth of mostly clear pictures
// small, and their colours.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint8_t> runs;
  // Entries past the rectangle's colour count stay 0, which is fully clear.
  uint32_t palette[256] = {};  // 0xAARRGGBB
};

// Codes one row, so a run never crosses into the next; drawPicture relies on that to find where
// rows begin. The count must fit a byte: 300 equal pixels become (255, index) and (45, index).
void appendRuns(std::vector<uint8_t>& runs, const uint8_t* row, int width) {
  for (int x = 0; x < width;) {
    const uint8_t index = row[x];
    int count = 1;
    while (x + count < width && count < 255 && row[x + count] == index) ++count;
    runs.push_back(uint8_t(count));
    runs.push_back(index);
    x += count;
  }
}

// A picture subtitle from its start until its end or the next one.
struct PictureEntry {
  int64_t startMicros = 0;
  int64_t endMicros = kUnbounded;
  std::vector<PictureRect> rects;
};

// `alpha` (0..255) of `b, g, r` over one BGR(X) pixel.
inline void blendPixel(uint8_t* pixel, int b, int g, int r, int alpha) {
  // Blue 200 at alpha 128 over 100 gives 100 + (100 * 128 + 127) / 255 = 150. The fourth byte of a
  // 4-byte pixel is left as it is.
  pixel[0] = uint8_t(pixel[0] + ((b - pixel[0]) * alpha + 127) / 255);
  pixel[1] = uint8_t(pixel[1] + ((g - pixel[1]) * alpha + 127) / 255);
  pixel[2] = uint8_t(pixel[2] + ((r - pixel[2]) * alpha + 127) / 255);
}

// libass's errors as FFmpeg's filter reports them; its chatter is dropped.
void assMessage(int level, const char* format, va_list arguments, void*) {
  if (level > 1) return;
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  qWarning("libass: %s", text);
}

ASS_Renderer* startRenderer(ASS_Library* library) {
  ASS_Renderer* renderer = ass_renderer_init(library);
  if (renderer) ass_set_fonts(renderer, nullptr, nullptr, ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
  return renderer;
}

struct FormatCloser {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecCloser {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

}  // namespace

struct BurntSubtitle::Impl {
  QString error;
  bool open = false;
  bool picture = false;
  std::vector<PictureEntry> entries;  // picture subtitles, by start
  ASS_Library* library = nullptr;
  // One renderer per picture size the editor draws on (the source's and the
  // edited pane's crop), since a renderer given another size drops the
  // glyphs it has made.
  struct SizedRenderer {
    ASS_Renderer* renderer = nullptr;
    int width = 0, height = 0;
  };
  // drawText chooses the slot by size; a width of 0 marks a slot that has no size yet.
  SizedRenderer renderers[2];
  int lastRenderer = 0;
  ASS_Track* track = nullptr;

  ~Impl() { release(); }

  // The track and the renderers go before the library they were made from. The error text is kept,
  // so lastError() still tells why a read failed.
  void release() {
    if (track) ass_free_track(track);
    for (SizedRenderer& sized : renderers) {
      if (sized.renderer) ass_renderer_done(sized.renderer);
      sized = SizedRenderer{};
    }
    if (library) ass_library_done(library);
    track = nullptr;
    library = nullptr;
    entries.clear();
    open = false;
    picture = false;
  }

  bool fail(const QString& text) {
    error = text;
    release();
    return false;
  }

  bool read(const QString& file, int ordinal, bool forcedOnly);
  void keepPictureEntry(const AVSubtitle& subtitle, int64_t packetMicros);
  bool drawPicture(int64_t fileMicros, const BitmapView& target) const;
  bool drawText(int64_t fileMicros, const BitmapView& target);
};

bool BurntSubtitle::Impl::read(const QString& file, int ordinal, bool forcedOnly) {
  release();
  AVFormatContext* rawFormat = nullptr;
  // The "file:" protocol keeps names like "http:x.mkv" plain paths.
  const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(file);
  int code = avformat_open_input(&rawFormat, url.constData(), nullptr, nullptr);
  if (code < 0) return fail(QStringLiteral("%1: %2").arg(file, avErrorText(code)));
  // Taken over only now: on failure avformat_open_input has freed the context itself.
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  if ((code = avformat_find_stream_info(format.get(), nullptr)) < 0) {
    return fail(QStringLiteral("%1: %2").arg(file, avErrorText(code)));
  }
  AVStream* stream = nullptr;
  int seen = 0;
  // The ordinal counts subtitle streams from 0, not streams of the file: with video, audio,
  // subtitle, subtitle, ordinal 1 is stream 3. Streams that are not wanted are marked discarded,
  // so that the demuxer can skip their packets.
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVStream* candidate = format->streams[i];
    if (candidate->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) continue;
    if (seen++ == ordinal) stream = candidate;
    else candidate->discard = AVDISCARD_ALL;
  }
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (format->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) format->streams[i]->discard = AVDISCARD_ALL;
  }
  if (!stream) return fail(QStringLiteral("%1 has no subtitle track %2.").arg(file).arg(ordinal + 1));
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) return fail(QStringLiteral("No decoder for subtitle track %1 of %2.").arg(ordinal + 1).arg(file));
  std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0) {
    return fail(QStringLiteral("Subtitle track %1 of %2 cannot be decoded.").arg(ordinal + 1).arg(file));
  }
  // Without it the decoder cannot turn packet times into subtitle.pts, which text lines are timed
  // by and picture entries prefer.
  codec->pkt_timebase = stream->time_base;
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream->codecpar->codec_id);
  picture = descriptor && (descriptor->props & AV_CODEC_PROP_BITMAP_SUB);
  AVDictionary* options = nullptr;
  if (picture && forcedOnly) av_dict_set(&options, "forced_subs_only", "1", 0);
  code = avcodec_open2(codec.get(), decoder, &options);
  // avcodec_open2 leaves options the decoder does not know in the dictionary, so it is freed here
  // whatever the result.
  av_dict_free(&options);
  if (code < 0) return fail(QStringLiteral("Subtitle track %1 of %2: %3").arg(ordinal + 1).arg(file, avErrorText(code)));

  if (!picture) {
    library = ass_library_init();
    if (!library) return fail(QStringLiteral("libass could not start."));
    ass_set_message_cb(library, assMessage, nullptr);
    ass_set_extract_fonts(library, 1);
    // Fonts the file carries, as the conversion's subtitle filter loads them.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVStream* attached = format->streams[i];
      if (attached->codecpar->codec_type != AVMEDIA_TYPE_ATTACHMENT || attached->codecpar->extradata_size <= 0) continue;
      const AVDictionaryEntry* name = av_dict_get(attached->metadata, "filename", nullptr, 0);
      const AVDictionaryEntry* mime = av_dict_get(attached->metadata, "mimetype", nullptr, 0);
      if (!name || !mime || !QByteArray(mime->value).contains("font")) continue;
      ass_add_font(library, name->value, reinterpret_cast<char*>(attached->codecpar->extradata),
                   attached->codecpar->extradata_size);
    }
    // The second renderer starts when a second size is drawn on.
    renderers[0].renderer = startRenderer(library);
    if (!renderers[0].renderer) return fail(QStringLiteral("libass could not start."));
    track = ass_new_track(library);
    if (!track) return fail(QStringLiteral("libass could not start."));
    if (codec->subtitle_header) {
      ass_process_codec_private(track, reinterpret_cast<char*>(codec->subtitle_header), codec->subtitle_header_size);
    }
  }

  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  if (!packet) return fail(QStringLiteral("Out of memory."));
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index != stream->index) {
      av_packet_unref(packet.get());
      continue;
    }
    const int64_t packetMicros =
        packet->pts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(packet->pts, stream->time_base, AV_TIME_BASE_Q);
    AVSubtitle subtitle{};
    int got = 0;
    // A packet that fails to decode is passed over and the rest of the track is still read.
    if (avcodec_decode_subtitle2(codec.get(), &subtitle, &got, packet.get()) >= 0 && got) {
      if (picture) {
        keepPictureEntry(subtitle, packetMicros);
      } else {
        // As the conversion's filter times its lines: from the entry's own time.
        const int64_t startMs = av_rescale_q(subtitle.pts, AV_TIME_BASE_Q, AVRational{1, 1000});
        for (unsigned i = 0; i < subtitle.num_rects; ++i) {
          const char* line = subtitle.rects[i]->ass;
          if (!line) break;
          ass_process_chunk(track, const_cast<char*>(line), int(std::strlen(line)), startMs,
                            subtitle.end_display_time);
        }
      }
      avsubtitle_free(&subtitle);
    }
    av_packet_unref(packet.get());
  }
  // An entry without its own end lasts until the next one.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    entries[i].endMicros = std::min(entries[i].endMicros, entries[i + 1].startMicros);
  }
  // Empty entries are dropped only after they have ended the one before: a picture at 10 s without
  // an end, followed by an empty entry at 13 s, stops at 13 s. The last entry keeps its own end or
  // none.
  std::erase_if(entries, [](const PictureEntry& entry) { return entry.rects.empty(); });
  open = true;
  error.clear();
  return true;
}

void BurntSubtitle::Impl::keepPictureEntry(const AVSubtitle& subtitle, int64_t packetMicros) {
  // Display times are milliseconds after this base: a base of 5000000 and a start of 200 give
  // 5200000 microseconds. An entry with neither time cannot be placed and is dropped.
  const int64_t base = subtitle.pts != AV_NOPTS_VALUE ? subtitle.pts : packetMicros;
  if (base == AV_NOPTS_VALUE) return;
  PictureEntry entry;
  entry.startMicros = base + int64_t(subtitle.start_display_time) * 1000;
  // PGS marks no end: the next entry (often an empty one) ends it.
  if (subtitle.end_display_time != 0 && subtitle.end_display_time != UINT32_MAX) {
    entry.endMicros = base + int64_t(subtitle.end_display_time) * 1000;
  }
  for (unsigned i = 0; i < subtitle.num_rects; ++i) {
    const AVSubtitleRect* rect = subtitle.rects[i];
    // Rectangles that are not pictures are passed over; an entry left with none is still added, as
    // it ends the one before.
    if (rect->type != SUBTITLE_BITMAP || rect->w <= 0 || rect->h <= 0 || !rect->data[0] || !rect->data[1]) continue;
    PictureRect kept;
    kept.x = rect->x;
    kept.y = rect->y;
    kept.width = rect->w;
    kept.height = rect->h;
    for (int y = 0; y < rect->h; ++y) appendRuns(kept.runs, rect->data[0] + size_t(y) * size_t(rect->linesize[0]), rect->w);
    kept.runs.shrink_to_fit();
    // The count is limited to the 256 colours the palette holds, so a larger value cannot write
    // past it.
    std::memcpy(kept.palette, rect->data[1], size_t(std::clamp(rect->nb_colors, 0, 256)) * sizeof(uint32_t));
    entry.rects.push_back(std::move(kept));
  }
  // drawPicture's binary search needs the entries sorted by start. Of two with the same start the
  // later one shows, because the earlier one ends where it begins.
  if (!entries.empty() && entries.back().startMicros > entry.startMicros) return;  // out of order: not shown
  entries.push_back(std::move(entry));
}

bool BurntSubtitle::Impl::drawPicture(int64_t fileMicros, const BitmapView& target) const {
  // Finds the first entry that starts after the time, so the one before it is the candidate;
  // before the first start there is none.
  auto after = std::upper_bound(entries.begin(), entries.end(), fileMicros,
                                [](int64_t micros, const PictureEntry& entry) { return micros < entry.startMicros; });
  if (after == entries.begin()) return false;
  const PictureEntry& entry = *std::prev(after);
  if (fileMicros >= entry.endMicros) return false;
  bool drawn = false;
  for (const PictureRect& rect : entry.rects) {
    // Laid over at its own place, as the conversion's overlay does, and cut
    // at the picture's edges.
    const uint8_t* run = rect.runs.data();
    const uint8_t* const end = run + rect.runs.size();
    for (int y = rect.y; y < rect.y + rect.height && y < target.height; ++y) {
      // Rows above the picture get a null row but are still walked, since run can only reach a
      // later row by passing over the earlier ones.
      uint8_t* row = y >= 0 ? target.bits + size_t(y) * size_t(target.stride) : nullptr;
      for (int x = rect.x; x < rect.x + rect.width && run < end; run += 2) {
        const int count = run[0];
        const uint32_t colour = rect.palette[run[1]];
        const int alpha = int(colour >> 24);
        if (row && alpha != 0) {
          // Cuts the run at the left and right edges: a run of 10 at x = -4 draws pixels 0 to 5.
          for (int px = std::max(x, 0); px < std::min(x + count, target.width); ++px) {
            blendPixel(row + size_t(px) * size_t(target.bytesPerPixel), int(colour & 0xff), int((colour >> 8) & 0xff),
                       int((colour >> 16) & 0xff), alpha);
            drawn = true;
          }
        }
        x += count;
      }
    }
  }
  return drawn;
}

bool BurntSubtitle::Impl::drawText(int64_t fileMicros, const BitmapView& target) {
  int chosen = 0;
  while (chosen < 2 && (renderers[chosen].width != target.width || renderers[chosen].height != target.height)) ++chosen;
  if (chosen == 2) {
    // A new size takes slot 0 when that is unused, else the slot not drawn with last. Sizes A, B,
    // A, C thus go to slots 0, 1, 0, 1: C replaces B and A keeps its glyphs.
    chosen = renderers[0].width == 0 ? 0 : 1 - lastRenderer;
    SizedRenderer& sized = renderers[chosen];
    if (!sized.renderer) sized.renderer = startRenderer(library);
    if (!sized.renderer) return false;
    sized.width = target.width;
    sized.height = target.height;
    ass_set_frame_size(sized.renderer, sized.width, sized.height);
    ass_set_storage_size(sized.renderer, sized.width, sized.height);
  }
  lastRenderer = chosen;
  ASS_Renderer* renderer = renderers[chosen].renderer;
  int changed = 0;
  // libass counts in milliseconds. The images belong to the renderer and are valid until its next
  // frame, so they are not freed here.
  const ASS_Image* image = ass_render_frame(renderer, track, fileMicros / 1000, &changed);
  bool drawn = false;
  for (; image; image = image->next) {
    // The low byte of libass's colour is transparency, so 0 means solid and 255 leaves nothing to
    // draw.
    const int alpha = 255 - int(image->color & 0xff);
    if (alpha == 0) continue;
    const int r = int(image->color >> 24), g = int((image->color >> 16) & 0xff), b = int((image->color >> 8) & 0xff);
    const int left = std::max(image->dst_x, 0), right = std::min(image->dst_x + image->w, target.width);
    const int top = std::max(image->dst_y, 0), bottom = std::min(image->dst_y + image->h, target.height);
    for (int y = top; y < bottom; ++y) {
      // The mask starts at dst_x, dst_y, which can lie outside the picture; subtracting them keeps
      // mask and picture in step after the cut.
      const unsigned char* mask = image->bitmap + size_t(y - image->dst_y) * size_t(image->stride);
      uint8_t* row = target.bits + size_t(y) * size_t(target.stride);
      for (int x = left; x < right; ++x) {
        const int coverage = mask[x - image->dst_x];
        if (coverage == 0) continue;
        // Coverage and alpha multiply: 128 and 128 give (16384 + 127) / 255 = 64.
        blendPixel(row + size_t(x) * size_t(target.bytesPerPixel), b, g, r, (coverage * alpha + 127) / 255);
        drawn = true;
      }
    }
  }
  return drawn;
}

BurntSubtitle::BurntSubtitle() : m_impl(std::make_unique<Impl>()) {}
// unique_ptr can delete Impl only where its definition is complete, as it is here.
BurntSubtitle::~BurntSubtitle() = default;

bool BurntSubtitle::open(const QString& file, int ordinal, bool forcedOnly) { return m_impl->read(file, ordinal, forcedOnly); }

void BurntSubtitle::close() { m_impl->release(); }

bool BurntSubtitle::isOpen() const { return m_impl->open; }

bool BurntSubtitle::picture() const { return m_impl->picture; }

QString BurntSubtitle::lastError() const { return m_impl->error; }

bool BurntSubtitle::drawAt(int64_t fileMicros, const BitmapView& target) {
  // Rejects a null bitmap, empty sizes and pixels other than 3 or 4 bytes, so the two draw methods
  // do not test for them. False means that nothing was drawn.
  if (!m_impl->open || !target.bits || target.width <= 0 || target.height <= 0 ||
      (target.bytesPerPixel != 3 && target.bytesPerPixel != 4)) {
    return false;
  }
  return m_impl->picture ? m_impl->drawPicture(fileMicros, target) : m_impl->drawText(fileMicros, target);
}

}  // namespace ferrowind
