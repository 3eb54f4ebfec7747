/*
 * Makes media files that are damaged, mislabelled or awkwardly named, and looks at what a
 * conversion batch leaves behind. inputs() only returns a table of makers: a file is written when
 * a test calls an entry's make with a folder and the clip from goodClip(), and an empty path
 * reports failure. The remaining functions check a folder's contents, search the command lines
 * under /proc, or mount a tmpfs to limit a folder's space. No state is kept between calls.
 */
#include "support/HostileMedia.h"

#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/mount.h>
#include <unistd.h>

namespace hostilemedia {

namespace {

// A file that cannot be opened reads as empty. processesNaming() relies on this when a process
// ends between the folder listing and the read.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy of the good clip under another name.
QString copyNamed(const QString& folder, const QString& goodClip, const QString& name) {
  const QString path = folder + "/" + name;
  // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
  QFile::remove(path);
  return QFile::copy(goodClip, path) ? path : QString();
}

QString written(const QString& path, const QByteArray& bytes) {
  return testmedia::writeFile(path, bytes) ? path : QString();
}

}  // namespace

QString goodClip(const QString& folder) {
  const QString path = folder + "/good.mp4";
  return testmedia::makeClip(path, 4, 320, 240, 25, true, {"-movflags", "+faststart"}) ? path : QString();
}

QList<Input> inputs() {
  // The makers capture only the pointer. It stays valid after this function returns because the
  // names passed below are string literals.
  const auto named = [](const char* name) {
    return [name](const QString& folder, const QString& good) { return copyNamed(folder, good, QString::fromUtf8(name)); };
  };
  return {
      {"zero bytes", [](const QString& folder, const QString&) { return written(folder + "/empty.mp4", {}); },
       Outcome::Refused},
      {"text renamed .mp4",
       [](const QString& folder, const QString&) {
         return written(folder + "/notes.mp4", "These are my notes, not a video.\n");
       },
       Outcome::Refused},
      {"truncated at 30 %",
       [](const QString& folder, const QString& good) {
         const QByteArray bytes = readAll(good);
         // Integer arithmetic: 1000 bytes keep the first 300. The good clip has its index at the
         // front, so such a prefix may still be partly readable.
         return written(folder + "/truncated.mp4", bytes.left(bytes.size() * 3 / 10));
       },
       Outcome::Either},
      {"MP4 without its index",
       [](const QString& folder, const QString& good) {
         // The whole "moov" box goes: renamed, the demuxer would still find it.
         QByteArray bytes = readAll(good);
         const qsizetype type = bytes.indexOf("moov");
         // An MP4 box starts with a four-byte size followed by its four-byte type, so the size
         // lies just before the match. A position below 4 leaves no room for it, and this also
         // covers -1 for not found.
         if (type < 4) return QString();
         const auto* size = reinterpret_cast<const uchar*>(bytes.constData() + type - 4);
         // The size is big-endian: bytes 00 00 0B B8 give 3000. The top byte is widened first so
         // that shifting it by 24 cannot overflow an int.
         const qsizetype boxBytes = (qsizetype(size[0]) << 24) | (size[1] << 16) | (size[2] << 8) | size[3];
         // The size includes its own eight header bytes, so smaller values are rejected, and the
         // box must end within the file before it is cut out.
         if (boxBytes < 8 || type - 4 + boxBytes > bytes.size()) return QString();
         bytes.remove(type - 4, boxBytes);
         return written(folder + "/no index.mp4", bytes);
       },
       Outcome::Refused},
      {"one picture",
       [](const QString& folder, const QString&) {
         const QString path = folder + "/one picture.mp4";
         return testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-frames:v", "1", path})
                    ? path
                    : QString();
       },
       Outcome::Either},
      {"audio only",
       [](const QString& folder, const QString&) {
         const QString path = folder + "/audio only.mp4";
         return testmedia::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", path})
                    ? path
                    : QString();
       },
       Outcome::Either},
      {"unreadable file",
       [](const QString& folder, const QString& good) {
         const QString path = copyNamed(folder, good, "locked.mp4");
         return !path.isEmpty() && QFile::setPermissions(path, {}) ? path : QString();
       },
       Outcome::Refused},
      {"name with quotes", named("say \"cheese\" 'now'.mp4"), Outcome::Converts},
      {"name with semicolons", named("a;b;rm -rf x.mp4"), Outcome::Converts},
      {"name with a leading dash", named("-y -i other.mp4"), Outcome::Converts},
      {"name with %", named("100% 50%d %s.mp4"), Outcome::Converts},
      {"name with non-ASCII letters", named("Ärger ünd ñ 日本語.mp4"), Outcome::Converts},
  };
}

QByteArray sentinelBytes() { return QByteArrayLiteral("an earlier file that must keep its bytes\n"); }

QStringList unexpectedFiles(const QString& folder, const QStringList& expected) {
  QStringList unexpected;
  const QDir dir(folder);
  // Without Hidden and System the listing would skip dot files and, on Unix, entries such as
  // sockets and broken links.
  for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (!expected.contains(name)) unexpected << name;
  }
  return unexpected;
}

QList<qint64> processesNaming(const QString& text) {
  QList<qint64> found;
  const QByteArray needle = text.toUtf8();
  const qint64 self = ::getpid();
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool numeric = false;
    const qint64 pid = entry.toLongLong(&numeric);
    // /proc also holds folders that are not processes. This process is skipped because its own
    // arguments may contain the text.
    if (!numeric || pid == self) continue;
    // The kernel separates arguments with zero bytes, so the text matches only within a single
    // argument, not across two.
    if (readAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(needle)) found << pid;
  }
  return found;
}

bool waitUntilNoProcessNames(const QString& text, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // The search runs before the clock is read, so even a timeout of 0 gets one full check.
  while (!processesNaming(text).isEmpty()) {
    if (clock.elapsed() > timeoutMs) return false;
    QThread::msleep(20);
  }
  return true;
}

bool mountSmallFolder(const QString& folder, qint64 bytes) {
  const QByteArray options = "size=" + QByteArray::number(bytes);
  return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

// MNT_DETACH takes the mount out of the tree at once, even while a process still has files open
// there; the file system itself goes when the last use ends.
void unmountFolder(const QString& folder) { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }

}  // namespace hostilemedia
