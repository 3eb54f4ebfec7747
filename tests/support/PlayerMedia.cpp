#include "support/PlayerMedia.h"

#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace playermedia {

QString clip(const QString& name) {
  const QString folder = QStringLiteral(MEDIA_FIXTURE_DIR);
  const QString target = folder + "/" + name;
  if (QFileInfo::exists(target)) return target;
  QDir().mkpath(folder);
  // Made under a private name and renamed, so that suites running at the same
  // time never see half a file.
  const QString partial =
      QStringLiteral("%1/partial-%2-%3").arg(folder).arg(QCoreApplication::applicationPid()).arg(name);
  bool made = false;
  if (name == "clip4s.mp4") {
    made = testmedia::makeClip(partial, 4, 320, 240, 25, true, {"-g", "25", "-pix_fmt", "yuv420p"});
  } else if (name == "clip100s.mp4") {
    made = testmedia::makeClip(partial, 100, 160, 120, 5, true, {"-g", "10", "-pix_fmt", "yuv420p"});
  } else if (name == "pal720.mp4") {
    made = testmedia::makeClip(partial, 2, 720, 576, 25, false, {"-pix_fmt", "yuv420p"});
  } else if (name == "silent2s.mp4") {
    made = testmedia::makeClip(partial, 2, 320, 240, 25, false, {"-pix_fmt", "yuv420p"});
  } else if (name == "garbage.mp4") {
    made = testmedia::writeFile(partial, QByteArray(4096, 'x'));
  }
  if (!made) {
    QFile::remove(partial);
    return QString();
  }
  if (!QFile::rename(partial, target)) QFile::remove(partial);
  return QFileInfo::exists(target) ? target : QString();
}

}  // namespace playermedia
