/*
 * Holds one program-wide output name behind a mutex and applies it to mpv handles; a later change
 * does not reach handles already set up.
 */
#include "media/player/AudioSetup.h"

#include <mpv/client.h>

#include <mutex>

namespace ferrowind::media {
namespace {
std::mutex g_mutex;
QByteArray g_output;
}  // namespace

void setAudioOutputOverride(const QByteArray& output) {
  std::lock_guard lock(g_mutex);
  g_output = output;
}

QByteArray audioOutputOverride() {
  std::lock_guard lock(g_mutex);
  return g_output;
}

void applyAudioSetup(mpv_handle* handle) {
  // Works on a copy, so the lock is not held during the mpv calls.
  const QByteArray output = audioOutputOverride();
  if (!output.isEmpty()) mpv_set_option_string(handle, "ao", output.constData());
  mpv_set_option_string(handle, "audio-fallback-to-null", "yes");
  mpv_set_option_string(handle, "audio-client-name", "ferrowind");
}

}  // namespace ferrowind::media
