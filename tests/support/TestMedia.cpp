/*
 * Runs outside programs, keeps a store of files made once per build tree, and looks at processes
 * through /proc. Clips pass through two layers: makeClip names a cached file after a hash of its
 * recipe, fixtureFile has it encoded when it is missing, and the result is copied to the path
 * asked for. One further function gives up root's file powers for tests that need permissions to
 * bite.
 */
#include "TestMedia.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace testmedia {

int runProgram(const QString& program, const QStringList& args, QString* stdoutText,
               QString* stderrText, int timeoutMs) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForStarted(10000)) return -1;
  // The program sees the end of its input at once instead of waiting for some.
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    // Waits for the killed program to end before the QProcess object goes out of scope.
    process.waitForFinished();
    return -1;
  }
  if (stdoutText) *stdoutText = QString::fromUtf8(process.readAllStandardOutput());
  if (stderrText) *stderrText = QString::fromUtf8(process.readAllStandardError());
  // A crash has no usable exit code and is reported as -1, like a timeout.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool runFfmpeg(const QStringList& args, QString* errorText) {
  QStringList all{"-y", "-nostdin", "-loglevel", "error"};
  all += args;
  QString err;
  const int rc = runProgram("ffmpeg", all, nullptr, &err);
  if (errorText) *errorText = err;
  return rc == 0;
}

namespace {

bool encodeClip(const QString& path, double seconds, int width, int height, double fps, bool withAudio,
                const QStringList& extraOutputArgs) {
  const QString duration = QString::number(seconds, 'f', 3);
  QStringList args{"-f", "lavfi", "-i",
                   QString("testsrc=size=%1x%2:rate=%3:duration=%4")
                       .arg(width).arg(height).arg(fps, 0, 'f', 3).arg(duration)};
  if (withAudio) {
    args += {"-f", "lavfi", "-i",
             QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(duration),
             "-ac", "2"};
  }
  // ffmpeg applies options to the next file named, so these must stand after the inputs and before
  // the output path.
  args += extraOutputArgs;
  args += {"-t", duration, path};
  return runFfmpeg(args);
}

}  // namespace

bool makeClip(const QString& path, double seconds, int width, int height, double fps,
              bool withAudio, const QStringList& extraOutputArgs) {
  const QString suffix = QFileInfo(path).suffix();
  QCryptographicHash recipe(QCryptographicHash::Sha1);
  // Everything that shapes the clip goes into the hash. The arguments are joined with a control
  // character, so that "a b" and "a", "b" give different names.
  recipe.addData(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(seconds, 0, 'f', 3).arg(width).arg(height).arg(fps, 0, 'f', 3)
                     .arg(int(withAudio)).arg(extraOutputArgs.join(QChar(0x1f)), suffix)
                     .toUtf8());
  const QString cached = fixtureFile(
      QStringLiteral("clip-%1.%2").arg(QString::fromLatin1(recipe.result().toHex()), suffix),
      [&](const QString& partial) { return encodeClip(partial, seconds, width, height, fps, withAudio, extraOutputArgs); });
  if (cached.isEmpty()) return false;
  // QFile::copy does not overwrite, so an older file has to go first.
  QFile::remove(path);
  return QFile::copy(cached, path);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

QString fixtureFile(const QString& name, const std::function<bool(const QString& path)>& make) {
  const QString folder = QStringLiteral(MEDIA_FIXTURE_DIR);
  const QString target = folder + "/" + name;
  if (QFileInfo::exists(target)) return target;
  QDir().mkpath(folder);
  // The process number keeps suites running at the same time apart, and the name stays last so
  // that ffmpeg still sees the suffix.
  const QString partial =
      QStringLiteral("%1/partial-%2-%3").arg(folder).arg(QCoreApplication::applicationPid()).arg(name);
  if (!make(partial)) {
    QFile::remove(partial);
    return QString();
  }
  // The rename fails when another process has put the target there meanwhile; this copy is then
  // dropped and the other one is returned.
  if (!QFile::rename(partial, target)) QFile::remove(partial);
  return QFileInfo::exists(target) ? target : QString();
}

QStringList processStatFields(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QString line = QString::fromUtf8(stat.readAll());
  // The name may hold spaces and parentheses: the fields start after its last ')'.
  return line.mid(line.lastIndexOf(QLatin1Char(')')) + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QList<qint64> childProcessesOf(qint64 parent) {
  QList<qint64> children;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool numeric = false;
    const qint64 pid = entry.toLongLong(&numeric);
    if (!numeric) continue;
    const QStringList fields = processStatFields(pid);
    // Field 1 is the parent. A process that ended since the folder was listed has no fields and is
    // passed over.
    if (fields.size() > 1 && fields[1].toLongLong() == parent) children << pid;
  }
  return children;
}

// Signal 0 only tests for existence. A process that may not be signalled gives EPERM and so counts
// as present.
bool processGone(qint64 pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

bool processEnded(qint64 pid) {
  if (processGone(pid)) return true;
  const QStringList fields = processStatFields(pid);
  return fields.isEmpty() || fields[0] == QLatin1String("Z") || fields[0] == QLatin1String("X");
}

bool withoutPermissionOverride() {
  if (::geteuid() != 0) return true;
  for (int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    // Leaving the bounding set keeps programs started later from regaining the power. EINVAL means
    // that the kernel does not know it, so there is nothing to drop.
    if (::prctl(PR_CAPBSET_DROP, power, 0, 0, 0) != 0 && errno != EINVAL) return false;
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the interface spreads the powers over two 32-bit words, hence the division and
  // remainder by 32 below.
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[power / 32].effective &= ~(1u << (power % 32));
    data[power / 32].permitted &= ~(1u << (power % 32));
    data[power / 32].inheritable &= ~(1u << (power % 32));
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace testmedia
