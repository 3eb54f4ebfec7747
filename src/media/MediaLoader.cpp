/*
 * Checks that the ffmpeg tool and libmpv work, by running the one and by starting and destroying
 * an instance of the other. Success is kept in the shared state() and ends later calls at once; a
 * failure is not kept, so the next call tries again. Until loadFfmpeg succeeds, ffmpegToolPath
 * returns the bare name ffmpeg.
 */
#include "media/MediaLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <mpv/client.h>

#include <clocale>

namespace ferrowind::media {
namespace {

struct LoaderState {
  bool ffmpegLoaded = false;
  QString ffmpegPath = QStringLiteral("ffmpeg");
  bool playerLoaded = false;
};

LoaderState& state() {
  static LoaderState s;
  return s;
}

void setError(QString* errorText, const QString& text) {
  if (errorText) *errorText = text;
}

}  // namespace

// A copy in the data folder wins over one on the PATH; the result is empty when neither is found.
QString toolPath(const QString& name, const QString& dataFolder) {
  const QFileInfo bundled(QDir(dataFolder).filePath(name));
  if (bundled.isFile() && bundled.isExecutable()) return bundled.absoluteFilePath();
  return QStandardPaths::findExecutable(name);
}

bool loadFfmpeg(const QString& dataFolder, QString* errorText) {
  if (state().ffmpegLoaded) return true;
  if (!QFileInfo(dataFolder).isDir()) {
    setError(errorText, QStringLiteral("the folder %1 is missing").arg(dataFolder));
    return false;
  }
  const QString tool = toolPath(QStringLiteral("ffmpeg"), dataFolder);
  if (tool.isEmpty()) {
    setError(errorText, QStringLiteral("the ffmpeg tool was not found"));
    return false;
  }
  QProcess process;
  process.start(tool, {QStringLiteral("-hide_banner"), QStringLiteral("-version")});
  if (!process.waitForStarted(10000) || !process.waitForFinished(20000)) {
    // Ends the process and waits for it, so that the QProcess is not destroyed while it still
    // runs.
    process.kill();
    process.waitForFinished();
    setError(errorText, QStringLiteral("%1 does not answer").arg(tool));
    return false;
  }
  const QByteArray out = process.readAllStandardOutput();
  // The exit status is tested first, since the exit code means nothing after a crash.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
      !out.startsWith("ffmpeg version")) {
    setError(errorText, QStringLiteral("%1 is not a working ffmpeg tool").arg(tool));
    return false;
  }
  state().ffmpegPath = tool;
  state().ffmpegLoaded = true;
  return true;
}

bool ffmpegLoaded() { return state().ffmpegLoaded; }
QString ffmpegToolPath() { return state().ffmpegPath; }

bool loadPlayerEngine(QString* errorText) {
  if (state().playerLoaded) return true;
  // libmpv refuses to start unless numbers are formatted the C way.
  std::setlocale(LC_NUMERIC, "C");
  mpv_handle* handle = mpv_create();
  if (!handle) {
    setError(errorText, QStringLiteral("the player engine cannot be created"));
    return false;
  }
  // The null outputs, set before initialising, keep this trial from opening a window or an audio
  // device.
  mpv_set_option_string(handle, "vo", "null");
  mpv_set_option_string(handle, "ao", "null");
  mpv_set_option_string(handle, "config", "no");
  const int rc = mpv_initialize(handle);
  // Runs whether or not the start worked; rc is a plain code, so its text can still be fetched
  // afterwards.
  mpv_terminate_destroy(handle);
  if (rc < 0) {
    setError(errorText, QStringLiteral("the player engine cannot start: %1").arg(QString::fromUtf8(mpv_error_string(rc))));
    return false;
  }
  state().playerLoaded = true;
  return true;
}

bool playerEngineLoaded() { return state().playerLoaded; }

}  // namespace ferrowind::media
