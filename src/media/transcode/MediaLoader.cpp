/*
 * Finds the ffmpeg tool and keeps its path for the whole process. Both the checked and the quick
 * way look in the data folder before PATH and store the result in one shared state, which
 * ffmpegToolPath() reads. Only the checked way runs the tool and marks it loaded, after which both
 * return true at once.
 */
#include "media/transcode/MediaLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>


namespace ferrowind::media {
namespace {

struct LoaderState {
  bool ffmpegLoaded = false;
  QString ffmpegPath = QStringLiteral("ffmpeg");
};

// Built on the first call, so it is ready whatever the order in which static objects start up.
LoaderState& state() {
  static LoaderState s;
  return s;
}

void setError(QString* errorText, const QString& text) {
  if (errorText) *errorText = text;
}

}  // namespace

// Gives an absolute path, or an empty string when neither place has the tool.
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
  // A tool that hangs is killed and waited for, so that no running process is left when the
  // QProcess goes away.
  if (!process.waitForStarted(10000) || !process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished();
    setError(errorText, QStringLiteral("%1 does not answer").arg(tool));
    return false;
  }
  const QByteArray out = process.readAllStandardOutput();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
      !out.startsWith("ffmpeg version")) {
    setError(errorText, QStringLiteral("%1 is not a working ffmpeg tool").arg(tool));
    return false;
  }
  state().ffmpegPath = tool;
  state().ffmpegLoaded = true;
  return true;
}

bool locateFfmpeg(const QString& dataFolder, QString* errorText) {
  if (state().ffmpegLoaded) return true;
  const QString tool = toolPath(QStringLiteral("ffmpeg"), dataFolder);
  if (tool.isEmpty()) {
    setError(errorText, QStringLiteral("the ffmpeg tool was not found"));
    return false;
  }
  // ffmpegLoaded stays false, so a later loadFfmpeg() still runs its check.
  state().ffmpegPath = tool;
  return true;
}
QString ffmpegToolPath() { return state().ffmpegPath; }



}  // namespace ferrowind::media
