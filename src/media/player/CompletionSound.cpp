/*
 * Plays sounds through one mpv handle, created on the first valid request and reused until
 * destruction. Commands are queued asynchronously, so play returns before the sound is heard.
 */
#include "media/player/CompletionSound.h"

#include "media/player/AudioSetup.h"

#include <QFileInfo>

#include <mpv/client.h>

#include <clocale>

namespace ferrowind {

CompletionSound::CompletionSound() = default;

CompletionSound::~CompletionSound() {
  if (m_handle) mpv_terminate_destroy(m_handle);
}

bool CompletionSound::ensurePlayer() {
  if (m_handle) return true;
  // libmpv needs the C numeric locale, and this sets it for the whole process.
  std::setlocale(LC_NUMERIC, "C");
  m_handle = mpv_create();
  if (!m_handle) return false;
  mpv_set_option_string(m_handle, "vid", "no");
  mpv_set_option_string(m_handle, "video", "no");
  mpv_set_option_string(m_handle, "config", "no");
  mpv_set_option_string(m_handle, "terminal", "no");
  // Keeps the player alive with no file loaded, ready for the next sound.
  mpv_set_option_string(m_handle, "idle", "yes");
  media::applyAudioSetup(m_handle);
  if (mpv_initialize(m_handle) < 0) {
    mpv_terminate_destroy(m_handle);
    // Cleared so that a later play tries again and the destructor does not destroy it twice.
    m_handle = nullptr;
    return false;
  }
  return true;
}

bool CompletionSound::play(const QString& file) {
  if (!QFileInfo(file).isFile() || !ensurePlayer()) return false;
  // An absolute path is never read as an option or a protocol.
  const QByteArray path = QFileInfo(file).absoluteFilePath().toUtf8();
  const char* command[] = {"loadfile", path.constData(), "replace", nullptr};
  if (mpv_command_async(m_handle, 0, command) < 0) return false;
  ++m_playCount;
  return true;
}

}  // namespace ferrowind
