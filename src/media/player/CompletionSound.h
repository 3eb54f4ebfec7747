#pragma once

#include <QString>

struct mpv_handle;

namespace ferrowind {

// Plays a sound file once, without waiting, on an audio-only player of its
// own. A new sound replaces one still playing.
class CompletionSound {
 public:
  CompletionSound();
  ~CompletionSound();
  CompletionSound(const CompletionSound&) = delete;
  CompletionSound& operator=(const CompletionSound&) = delete;

  // False when the player cannot start or the file does not exist.
  bool play(const QString& file);
  int playCount() const { return m_playCount; }

 private:
  bool ensurePlayer();
  mpv_handle* m_handle = nullptr;
  int m_playCount = 0;
};

}  // namespace ferrowind
