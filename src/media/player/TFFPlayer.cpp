/*
 * Drives one libmpv handle from a Qt object: methods send commands and properties, and the events
 * that come back become member state and queued signals. The wakeup callback queues drainEvents,
 * which empties libmpv's queue into handleEvent; Open, Stop and Seek can also wait, running the
 * same drain from waitFor until the state they need is reached. Volume, mute, subtitle track and
 * start position are kept in members and sent again at each Open. Pictures leave through render,
 * which needs attachRenderer first, or as a copy from currentFrame. "opendvd:" inputs are read
 * through a stream protocol registered on the handle.
 */
#include "media/player/TFFPlayer.h"

#include "media/player/AudioSetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <mpv/client.h>
#include <mpv/render_gl.h>
#include <mpv/stream_cb.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <mutex>

namespace ferrowind {
namespace {

// Given to mpv_observe_property and handed back as reply_userdata, by which handleEvent tells the
// observed properties apart, so the numbers must differ.
constexpr uint64_t kPauseProperty = 1;
constexpr uint64_t kTimePosProperty = 2;
constexpr uint64_t kEofProperty = 3;
constexpr char kInputProtocol[] = "ferrowind-input";

// Guards m_inputOpener, which setInputOpener replaces while libmpv may be calling openInput on a
// thread of its own.
std::mutex g_openerMutex;

// Six decimals keep every microsecond: 1500000 becomes "1.500000".
QByteArray secondsText(int64_t micros) { return QByteArray::number(double(micros) / 1000000.0, 'f', 6); }

// Any other format counts as 0, which the size check in currentFrame then refuses.
int64_t int64Of(const mpv_node& node) {
  if (node.format == MPV_FORMAT_INT64) return node.u.int64;
  if (node.format == MPV_FORMAT_DOUBLE) return int64_t(node.u.double_);
  return 0;
}

// The cookie is the reader that openInput released to libmpv. Its results pass through unchanged,
// because libmpv also takes 0 as the end and -1 as an error.
int64_t readerRead(void* cookie, char* buffer, uint64_t size) {
  return static_cast<media::PlayerInputReader*>(cookie)->read(buffer, size);
}
int64_t readerSeek(void* cookie, int64_t offset) {
  const int64_t at = static_cast<media::PlayerInputReader*>(cookie)->seek(offset);
  return at < 0 ? int64_t(MPV_ERROR_GENERIC) : at;
}
// An unknown size is reported as unsupported, since libmpv expects an error code rather than a
// plain -1 here.
int64_t readerSize(void* cookie) {
  const int64_t size = static_cast<media::PlayerInputReader*>(cookie)->size();
  return size < 0 ? int64_t(MPV_ERROR_UNSUPPORTED) : size;
}
void readerClose(void* cookie) { delete static_cast<media::PlayerInputReader*>(cookie); }

}  // namespace

TFFPlayer::TFFPlayer(VideoOutput output, QObject* parent) : QObject(parent), m_output(output) {
  // libmpv refuses to start unless numbers are formatted the C way.
  std::setlocale(LC_NUMERIC, "C");
  m_handle = mpv_create();
  if (!m_handle) return;
  // These options are set before mpv_initialize because several of them, such as config and
  // load-scripts, are read only while the handle starts.
  mpv_set_option_string(m_handle, "config", "no");
  mpv_set_option_string(m_handle, "terminal", "no");
  mpv_set_option_string(m_handle, "idle", "yes");
  mpv_set_option_string(m_handle, "input-default-bindings", "no");
  mpv_set_option_string(m_handle, "osc", "no");
  mpv_set_option_string(m_handle, "load-scripts", "no");
  mpv_set_option_string(m_handle, "ytdl", "no");
  mpv_set_option_string(m_handle, "osd-level", "0");
  // Software decoding: no hardware decoders or their interop are probed.
  mpv_set_option_string(m_handle, "hwdec", "no");
  mpv_set_option_string(m_handle, "gpu-hwdec-interop", "no");
  // The end pauses on the last frame instead of unloading the source.
  mpv_set_option_string(m_handle, "keep-open", "always");
  mpv_set_option_string(m_handle, "vo", output == VideoOutput::Panel ? "libmpv" : "null");
  media::applyAudioSetup(m_handle);
  // A failed start leaves a constructed player without a handle. The methods test for that, so
  // Open returns false and the setters only remember their values.
  if (mpv_initialize(m_handle) < 0) {
    mpv_terminate_destroy(m_handle);
    m_handle = nullptr;
    return;
  }
  mpv_observe_property(m_handle, kPauseProperty, "pause", MPV_FORMAT_FLAG);
  mpv_observe_property(m_handle, kTimePosProperty, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(m_handle, kEofProperty, "eof-reached", MPV_FORMAT_FLAG);
  mpv_stream_cb_add_ro(m_handle, kInputProtocol, this, &TFFPlayer::openInput);
  // libmpv calls this on threads of its own and allows no client calls inside it, so it only
  // queues drainEvents to run on this object's thread.
  mpv_set_wakeup_callback(
      m_handle,
      [](void* self) { QMetaObject::invokeMethod(static_cast<TFFPlayer*>(self), "drainEvents", Qt::QueuedConnection); },
      this);
  setAudioVolume(m_volume);
}

TFFPlayer::~TFFPlayer() {
  // A display connected directly can answer by calling detachRenderer with its OpenGL context
  // current, which clears m_render; hence the second test. The render context has to be gone
  // before mpv_terminate_destroy.
  if (m_render) emit rendererReleaseWanted();
  if (m_render) {
    // No display released it: free it as it is rather than leave libmpv waiting.
    mpv_render_context_free(m_render);
    m_render = nullptr;
  }
  if (m_handle) {
    // Cleared first, so that no wakeup during the shutdown queues a call on an object that is
    // going away.
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
  }
}

QByteArray TFFPlayer::loadName(const QString& input) const {
  if (input.startsWith(QLatin1String("opendvd:"), Qt::CaseInsensitive)) {
    return QByteArray(kInputProtocol) + "://" + QUrl::toPercentEncoding(input);
  }
  // An absolute path is never read as an option or a protocol.
  return QFileInfo(input).absoluteFilePath().toUtf8();
}

bool TFFPlayer::Open(const QString& input, bool startPaused) {
  if (!m_handle || input.isEmpty()) return false;
  // Waits for the old source's end event, which would otherwise arrive during the new load and be
  // taken for part of it.
  if (m_open) Stop(StopWait::Yes);
  m_input = input;
  m_loadFailed = false;
  m_endReported = false;
  m_stepping = false;
  m_positionMicros = 0;
  // Set before the load, because the file-loaded event chooses between psPause and psPlay by it.
  m_paused = startPaused;
  mpv_set_property_string(m_handle, "pause", startPaused ? "yes" : "no");
  const QByteArray start = m_startMicros ? secondsText(*m_startMicros) : QByteArray("none");
  mpv_set_property_string(m_handle, "start", start.constData());
  setSubtitleTrack(m_subtitleTrack);
  setAudioVolume(m_volume);
  setMute(m_mute);
  const QByteArray name = loadName(input);
  const char* command[] = {"loadfile", name.constData(), "replace", nullptr};
  if (mpv_command(m_handle, command) < 0) return false;
  // Success and failure both arrive as events, so either flag ends the wait. After the deadline
  // the load is cancelled, so that it does not go on behind a caller who was told false.
  if (!waitFor([this] { return m_open || m_loadFailed; }, kOpenTimeoutMs)) {
    const char* stop[] = {"stop", nullptr};
    mpv_command(m_handle, stop);
    waitFor([this] { return !m_open; }, kWaitTimeoutMs);
    return false;
  }
  return m_open;
}

void TFFPlayer::Pause() {
  if (!m_open) return;
  if (!m_paused) mpv_set_property_string(m_handle, "pause", "yes");
  // Recorded here and not left to the property event: handleEvent then finds no difference and
  // does not report psPause a second time. Resume does the same.
  m_paused = true;
  m_stepping = false;
  // Also after the end, which left libmpv paused: the state becomes psPause,
  // so that Play resumes.
  if (m_state != TPlayState::psPause) setState(TPlayState::psPause);
}

void TFFPlayer::Resume() {
  if (!m_open || !m_paused) return;
  m_paused = false;
  m_stepping = false;
  mpv_set_property_string(m_handle, "pause", "no");
  setState(TPlayState::psResume);
}

void TFFPlayer::Step() {
  if (!m_open) return;
  // Set before the command, so that handleEvent passes over a resume caused by the step and
  // reports the pause that ends it as psStep.
  m_stepping = true;
  const char* command[] = {"frame-step", nullptr};
  mpv_command_async(m_handle, 0, command);
}

void TFFPlayer::Stop(StopWait wait) {
  if (!m_handle || !m_open) return;
  const char* command[] = {"stop", nullptr};
  mpv_command(m_handle, command);
  // m_open turns false only when the end event is handled, so without the wait the source still
  // counts as open on return.
  if (wait == StopWait::Yes) waitFor([this] { return !m_open; }, kWaitTimeoutMs);
}

void TFFPlayer::Seek(int64_t positionMicros, SeekFlags flags, bool wait) {
  if (!m_open) return;
  const QByteArray seconds = secondsText(std::max<int64_t>(0, positionMicros));
  // Keyframe seeking is quick but can land away from the position; the exact mode decodes up to
  // it.
  const char* mode = flags == SeekFlags::Plain ? "absolute+keyframes" : "absolute+exact";
  const char* command[] = {"seek", seconds.constData(), mode, nullptr};
  // A restart still queued from an earlier seek or from opening must not end
  // this one: take what is queued now, and count only a restart that follows
  // a seek event of this command.
  drainEvents();
  // Counts commands, not restarts: two seeks sent without waiting make 2, and one restart after a
  // seek event sets the count to 0. A refused command is taken back below, as no restart would
  // follow it.
  ++m_seeksPending;
  m_seekStarted = false;
  if (mpv_command(m_handle, command) < 0) {
    --m_seeksPending;
    return;
  }
  if (wait) waitFor([this] { return m_seeksPending == 0 || !m_open; }, kWaitTimeoutMs);
}

// When libmpv has no time to give, the answer is the position from the last time-pos event, or 0
// if none has come since Open.
int64_t TFFPlayer::positionMicros() const {
  double seconds = 0;
  if (!m_handle || !m_open || mpv_get_property(m_handle, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0) {
    return m_positionMicros;
  }
  return int64_t(std::llround(seconds * 1000000.0));
}

int64_t TFFPlayer::durationMicros() const {
  double seconds = 0;
  if (!m_handle || mpv_get_property(m_handle, "duration", MPV_FORMAT_DOUBLE, &seconds) < 0) return 0;
  return int64_t(std::llround(seconds * 1000000.0));
}

void TFFPlayer::setAudioVolume(int volume) {
  // Kept even without a handle. For 64 the level is 100 * cbrt(0.5), about 79.4, which libmpv
  // cubes back to half the gain.
  m_volume = std::clamp(volume, 0, 128);
  if (!m_handle) return;
  // libmpv's volume is cubic; the bar's 0 ... 128 is heard as a linear gain.
  double level = 100.0 * std::cbrt(m_volume / 128.0);
  mpv_set_property(m_handle, "volume", MPV_FORMAT_DOUBLE, &level);
}

void TFFPlayer::setMute(bool mute) {
  m_mute = mute;
  if (m_handle) mpv_set_property_string(m_handle, "mute", mute ? "yes" : "no");
}

void TFFPlayer::setHookBitsPerPixel(int bits) { m_hookBits = bits == 24 ? 24 : 32; }

void TFFPlayer::setSubtitleTrack(int number) {
  // Tracks count from 1 here, as in libmpv's "sid"; 0 and negative numbers turn subtitles off.
  m_subtitleTrack = std::max(0, number);
  if (!m_handle) return;
  const QByteArray track = m_subtitleTrack > 0 ? QByteArray::number(m_subtitleTrack) : QByteArray("no");
  mpv_set_property_string(m_handle, "sid", track.constData());
}

PlayerFrame TFFPlayer::currentFrame(FrameContent content) {
  PlayerFrame frame;
  if (!m_handle || !m_open) return frame;
  const char* command[] = {"screenshot-raw", content == FrameContent::WithSubtitle ? "subtitles" : "video", nullptr};
  mpv_node result;
  if (mpv_command_ret(m_handle, command, &result) < 0) return frame;
  int64_t width = 0;
  int64_t height = 0;
  int64_t stride = 0;
  const mpv_byte_array* data = nullptr;
  bool bgr0 = false;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    const mpv_node_list* map = result.u.list;
    for (int i = 0; i < map->num; ++i) {
      const char* key = map->keys[i];
      const mpv_node& value = map->values[i];
      if (!std::strcmp(key, "w")) width = int64Of(value);
      else if (!std::strcmp(key, "h")) height = int64Of(value);
      else if (!std::strcmp(key, "stride")) stride = int64Of(value);
      else if (!std::strcmp(key, "format") && value.format == MPV_FORMAT_STRING) bgr0 = !std::strcmp(value.u.string, "bgr0");
      else if (!std::strcmp(key, "data") && value.format == MPV_FORMAT_BYTE_ARRAY) data = value.u.ba;
    }
  }
  // Checked before any byte is read, so the copy stays inside the data. A 1920x1080 picture needs
  // a stride of at least 7680 and, at that stride, 8294400 bytes. The 65535 limit also keeps the
  // row size within an int.
  const bool usable = bgr0 && data && width > 0 && height > 0 && width < 1 << 16 && height < 1 << 16 &&
                      stride >= width * 4 && uint64_t(data->size) >= uint64_t(stride * height);
  if (usable) {
    frame.width = int(width);
    frame.height = int(height);
    frame.bytesPerPixel = m_hookBits / 8;
    frame.stride = frame.width * frame.bytesPerPixel;
    frame.bits.resize(qsizetype(frame.stride) * frame.height);
    const auto* source = static_cast<const uint8_t*>(data->data);
    for (int y = 0; y < frame.height; ++y) {
      const uint8_t* from = source + y * stride;
      auto* to = reinterpret_cast<uint8_t*>(frame.bits.data()) + qsizetype(y) * frame.stride;
      // Copies only the frame's own row length, which drops any padding the source has at the end
      // of a row.
      if (frame.bytesPerPixel == 4) {
        std::memcpy(to, from, size_t(frame.stride));
        continue;
      }
      // Leaves out each fourth byte and keeps the order of the others: pixel 1 moves from bytes 4
      // to 6 to bytes 3 to 5.
      for (int x = 0; x < frame.width; ++x) {
        to[3 * x] = from[4 * x];
        to[3 * x + 1] = from[4 * x + 1];
        to[3 * x + 2] = from[4 * x + 2];
      }
    }
  }
  // The data pointer refers into this result, so it is freed only after the copy, and also when
  // the picture was refused.
  mpv_free_node_contents(&result);
  return frame;
}

int64_t TFFPlayer::droppedFrames() const {
  int64_t vo = 0;
  int64_t decoder = 0;
  if (!m_handle) return 0;
  // A property that cannot be read leaves its count at 0, so the sum still holds the other one.
  mpv_get_property(m_handle, "frame-drop-count", MPV_FORMAT_INT64, &vo);
  mpv_get_property(m_handle, "decoder-frame-drop-count", MPV_FORMAT_INT64, &decoder);
  return vo + decoder;
}

int64_t TFFPlayer::shownFrames() const {
  int64_t number = 0;
  if (m_handle) mpv_get_property(m_handle, "estimated-frame-number", MPV_FORMAT_INT64, &number);
  return number;
}

void TFFPlayer::setInputOpener(media::PlayerInputOpener opener) {
  std::lock_guard lock(g_openerMutex);
  m_inputOpener = std::move(opener);
}

int TFFPlayer::openInput(void* userData, char* uri, mpv_stream_cb_info* info) {
  auto* self = static_cast<TFFPlayer*>(userData);
  media::PlayerInputOpener opener;
  {
    // Only the copy is made under the lock. The opener runs outside it, so a slow open does not
    // block setInputOpener.
    std::lock_guard lock(g_openerMutex);
    opener = self->m_inputOpener;
  }
  const QByteArray prefix = QByteArray(kInputProtocol) + "://";
  const QByteArray name(uri);
  if (!opener || !name.startsWith(prefix)) return MPV_ERROR_LOADING_FAILED;
  std::unique_ptr<media::PlayerInputReader> reader =
      opener(QString::fromUtf8(QByteArray::fromPercentEncoding(name.mid(prefix.size()))));
  if (!reader) return MPV_ERROR_LOADING_FAILED;
  // From here libmpv owns the reader and readerClose deletes it.
  info->cookie = reader.release();
  info->read_fn = &readerRead;
  info->seek_fn = &readerSeek;
  info->size_fn = &readerSize;
  info->close_fn = &readerClose;
  return 0;
}

bool TFFPlayer::attachRenderer(GetProcAddress getProcAddress, void* context) {
  // Only a Panel player starts with the "libmpv" video output that a render context draws for.
  if (!m_handle || m_output != VideoOutput::Panel) return false;
  if (m_render) return true;
  mpv_opengl_init_params gl{getProcAddress, context};
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (mpv_render_context_create(&m_render, m_handle, params) < 0) {
    m_render = nullptr;
    return false;
  }
  // This callback may come from any thread and must not call libmpv, so the signal is emitted
  // later on the player's thread.
  mpv_render_context_set_update_callback(
      m_render,
      [](void* self) {
        auto* player = static_cast<TFFPlayer*>(self);
        QMetaObject::invokeMethod(player, [player] { emit player->renderWanted(); }, Qt::QueuedConnection);
      },
      this);
  return true;
}

void TFFPlayer::detachRenderer() {
  if (!m_render) return;
  mpv_render_context_free(m_render);
  m_render = nullptr;
}

bool TFFPlayer::render(int framebufferObject, int width, int height) {
  if (!m_render) return false;
  // The picture is drawn even when nothing is new, so a repaint works; the flag only decides the
  // result.
  const bool newFrame = (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) != 0;
  // A screen size that has been set takes precedence over the size passed in.
  mpv_opengl_fbo target{framebufferObject, m_screenWidth > 0 ? m_screenWidth : width,
                        m_screenHeight > 0 ? m_screenHeight : height, 0};
  int flipY = 1;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &target},
      {MPV_RENDER_PARAM_FLIP_Y, &flipY},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context_render(m_render, params);
  return newFrame && m_open;
}

void TFFPlayer::reportSwap() {
  if (m_render) mpv_render_context_report_swap(m_render);
}

// Runs the event loop while it waits, so other slots and queued signals can run before the caller
// gets control back. False means the deadline passed with the condition still unmet.
bool TFFPlayer::waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // Bounds each wait for window events, so the deadline is kept even when
  // nothing else happens.
  QTimer tick;
  tick.start(10);
  drainEvents();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    drainEvents();
  }
  return true;
}

void TFFPlayer::drainEvents() {
  if (!m_handle) return;
  while (true) {
    // A timeout of 0 returns at once with MPV_EVENT_NONE when the queue is empty. The event is
    // valid only until the next call, so it is handled before the loop goes on.
    const mpv_event* event = mpv_wait_event(m_handle, 0);
    if (event->event_id == MPV_EVENT_NONE) return;
    handleEvent(*event);
  }
}

void TFFPlayer::post(std::function<void()> emitter) {
  QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

void TFFPlayer::setState(TPlayState state) {
  // The state changes at once and the signal follows later with its own copy of the value, so
  // receivers get each change in order even if m_state has moved on.
  m_state = state;
  post([this, state] { emit OnState(state); });
}

void TFFPlayer::handleEvent(const mpv_event& event) {
  // Signals go out through the event queue: an Open that waits inside a busy
  // state returns first, and receivers never run inside a drain.
  switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED: {
      m_open = true;
      m_endReported = false;
      post([this] { emit OnFileOpen(); });
      setState(m_paused ? TPlayState::psPause : TPlayState::psPlay);
      return;
    }
    case MPV_EVENT_END_FILE: {
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      const bool failed = end->reason == MPV_END_FILE_REASON_ERROR;
      const bool wasOpen = m_open;
      m_open = false;
      // No restart will follow for seeks on a source that has ended, so clearing the count keeps
      // it from carrying over to the next one.
      m_seeksPending = 0;
      m_seekStarted = false;
      m_stepping = false;
      // An end before the file was loaded belongs to the load itself: an error releases the wait
      // in Open, and no psStop is reported.
      if (!wasOpen) {
        if (failed) m_loadFailed = true;
        return;
      }
      setState(TPlayState::psStop);
      return;
    }
    case MPV_EVENT_SEEK:
      if (m_seeksPending > 0) m_seekStarted = true;
      return;
    case MPV_EVENT_PLAYBACK_RESTART:
      // Seeks queued while one runs are merged into one restart at the last.
      if (m_seekStarted) {
        m_seeksPending = 0;
        m_seekStarted = false;
      }
      return;
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* property = static_cast<const mpv_event_property*>(event.data);
      // The format is tested because an unavailable property arrives as MPV_FORMAT_NONE without
      // data.
      if (event.reply_userdata == kPauseProperty && property->format == MPV_FORMAT_FLAG) {
        const bool paused = *static_cast<const int*>(property->data) != 0;
        // An equal value is the echo of Pause or Resume, already reported there. With nothing open
        // the value is only recorded.
        if (paused == m_paused || !m_open) {
          m_paused = m_open ? m_paused : paused;
          return;
        }
        m_paused = paused;
        if (paused) {
          const bool stepped = m_stepping;
          m_stepping = false;
          setState(stepped ? TPlayState::psStep : TPlayState::psPause);
        } else if (!m_stepping) {
          setState(TPlayState::psResume);
        }
        return;
      }
      if (event.reply_userdata == kTimePosProperty && property->format == MPV_FORMAT_DOUBLE) {
        const double seconds = *static_cast<const double*>(property->data);
        m_positionMicros = int64_t(std::llround(seconds * 1000000.0));
        if (m_open) post([this, position = m_positionMicros] { emit OnPosition(position); });
        return;
      }
      if (event.reply_userdata == kEofProperty && property->format == MPV_FORMAT_FLAG) {
        const bool atEnd = *static_cast<const int*>(property->data) != 0;
        if (!atEnd) {
          m_endReported = false;
          return;
        }
        // The end is reported once, until eof-reached turns false again, as after a seek back, or
        // another file loads.
        if (m_open && !m_endReported) {
          m_endReported = true;
          setState(TPlayState::psEnd);
        }
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace ferrowind
