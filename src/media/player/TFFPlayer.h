#pragma once

#include "media/player/PlayerInput.h"
#include "playback/PlayState.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;
struct mpv_stream_cb_info;

namespace ferrowind {

// The frame being shown, copied out of the player: BGR (24 bits per pixel) or
// BGRX (32), top-down, `stride` bytes per row. Empty before any frame.
struct PlayerFrame {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;
  int stride = 0;
  QByteArray bits;
  bool isEmpty() const { return width <= 0 || height <= 0; }
};

enum class SeekFlags { Plain, AnyFrame };
// What a copied frame holds: the picture alone, or with the subtitle drawn on it.
enum class FrameContent { Picture, WithSubtitle };
enum class StopWait { No, Yes };

// The preview player on libmpv. Its events (OnFileOpen, OnPosition, OnState)
// reach the receivers through the event queue of the thread that made the
// player, which drains libmpv's events there: the wakeup callback only posts
// a call, so libmpv is never called from its own callbacks.
class TFFPlayer : public QObject {
  Q_OBJECT
 public:
  // Panel: video is drawn through the render API by a display that attaches
  // itself. None: no video output, for taking frames without a window.
  enum class VideoOutput { Panel, None };

  static constexpr int kOpenTimeoutMs = 20000;
  static constexpr int kWaitTimeoutMs = 10000;

  explicit TFFPlayer(VideoOutput output = VideoOutput::Panel, QObject* parent = nullptr);
  ~TFFPlayer() override;
  TFFPlayer(const TFFPlayer&) = delete;
  TFFPlayer& operator=(const TFFPlayer&) = delete;

  // False when libmpv could not start; every operation then does nothing.
  bool isReady() const { return m_handle != nullptr; }

  // Opens a file path or an "opendvd:" input and starts playing it (paused
  // when `startPaused`), waiting until it has opened or failed. True on
  // success; any source already open is stopped first.
  bool Open(const QString& input, bool startPaused = false);
  void Pause();
  void Resume();
  // Steps one frame and stays paused (psStep).
  void Step();
  void Stop(StopWait wait);
  // Plain seeks land on a key frame; any-frame seeks on the exact position.
  // A waited seek returns once the picture at the new position is ready.
  void Seek(int64_t positionMicros, SeekFlags flags, bool wait);

  TPlayState playState() const { return m_state; }
  bool isOpen() const { return m_open; }
  bool isPaused() const { return m_paused; }
  bool isOpenAndPlaying() const { return m_open && !m_paused; }
  // The position of the picture being shown, asked of libmpv (the last
  // reported one when it has none).
  int64_t positionMicros() const;
  int64_t durationMicros() const;
  QString currentInput() const { return m_input; }

  // 0 ... 128, heard linearly.
  void setAudioVolume(int volume);
  int audioVolume() const { return m_volume; }
  void setMute(bool mute);
  bool mute() const { return m_mute; }
  // Where the next Open starts; unset opens at the start.
  void setStartTime(int64_t micros) { m_startMicros = micros; }
  void clearStartTime() { m_startMicros.reset(); }
  std::optional<int64_t> startTime() const { return m_startMicros; }
  // The picture's size on the panel; 0 fills the panel's client area.
  void setScreenWidth(int width) { m_screenWidth = width; }
  void setScreenHeight(int height) { m_screenHeight = height; }
  // Bits per pixel of the frames handed out: 24 or 32.
  void setHookBitsPerPixel(int bits);
  int hookBitsPerPixel() const { return m_hookBits; }

  // A copy of the frame being shown at the hook depth; empty when none is.
  PlayerFrame currentFrame(FrameContent content = FrameContent::Picture);

  // The subtitle track drawn over the picture, counted from 1 among the
  // input's subtitle streams; 0 draws none. Applies at once and to later
  // inputs.
  void setSubtitleTrack(int number);
  int subtitleTrack() const { return m_subtitleTrack; }

  // libmpv's frame counters since the last Open.
  int64_t droppedFrames() const;
  int64_t shownFrames() const;

  // "opendvd:" inputs are read through this opener.
  void setInputOpener(media::PlayerInputOpener opener);

  // The render API for a display's OpenGL context (current while these run).
  using GetProcAddress = void* (*)(void* context, const char* name);
  bool attachRenderer(GetProcAddress getProcAddress, void* context);
  void detachRenderer();
  bool hasRenderer() const { return m_render != nullptr; }
  // Draws the current picture into the framebuffer; true when a new video
  // frame was drawn.
  bool render(int framebufferObject, int width, int height);
  void reportSwap();

 signals:
  void OnFileOpen();
  void OnPosition(qint64 positionMicros);
  void OnState(ferrowind::TPlayState state);
  // The display should draw again.
  void renderWanted();
  // The player goes away while a display's renderer is attached: the display
  // makes its context current and calls detachRenderer().
  void rendererReleaseWanted();

 private:
  Q_INVOKABLE void drainEvents();
  void handleEvent(const mpv_event& event);
  void setState(TPlayState state);
  void post(std::function<void()> emitter);
  bool waitFor(const std::function<bool()>& done, int timeoutMs);
  QByteArray loadName(const QString& input) const;

  static int openInput(void* userData, char* uri, ::mpv_stream_cb_info* info);

  mpv_handle* m_handle = nullptr;
  mpv_render_context* m_render = nullptr;
  VideoOutput m_output;
  media::PlayerInputOpener m_inputOpener;
  QString m_input;
  TPlayState m_state = TPlayState::psStop;
  bool m_open = false;
  bool m_paused = false;
  bool m_stepping = false;
  bool m_loadFailed = false;
  bool m_endReported = false;
  int m_seeksPending = 0;
  bool m_seekStarted = false;
  int64_t m_positionMicros = 0;
  int m_volume = 80;
  bool m_mute = false;
  std::optional<int64_t> m_startMicros;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  int m_hookBits = 32;
  int m_subtitleTrack = 0;
};

}  // namespace ferrowind
