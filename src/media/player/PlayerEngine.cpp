/*
 * Checks that libmpv works by starting a throwaway handle and destroying it again. Success is
 * remembered in a flag, while a failure is not, so the next call tries afresh.
 */
#include "media/player/PlayerEngine.h"

#include <mpv/client.h>

#include <clocale>

namespace ferrowind::media {
namespace {
bool g_playerLoaded = false;

void setError(QString* errorText, const QString& text) {
  if (errorText) *errorText = text;
}
}  // namespace

bool loadPlayerEngine(QString* errorText) {
  if (g_playerLoaded) return true;
  // libmpv refuses to start unless numbers are formatted the C way.
  std::setlocale(LC_NUMERIC, "C");
  mpv_handle* handle = mpv_create();
  if (!handle) {
    setError(errorText, QStringLiteral("the player engine cannot be created"));
    return false;
  }
  // Null outputs keep the trial from opening a window or a sound device.
  mpv_set_option_string(handle, "vo", "null");
  mpv_set_option_string(handle, "ao", "null");
  mpv_set_option_string(handle, "config", "no");
  const int rc = mpv_initialize(handle);
  // Destroyed on success and failure alike; rc outlives the handle and still yields the error
  // text.
  mpv_terminate_destroy(handle);
  if (rc < 0) {
    setError(errorText, QStringLiteral("the player engine cannot start: %1").arg(QString::fromUtf8(mpv_error_string(rc))));
    return false;
  }
  g_playerLoaded = true;
  return true;
}

bool playerEngineLoaded() { return g_playerLoaded; }

}  // namespace ferrowind::media
