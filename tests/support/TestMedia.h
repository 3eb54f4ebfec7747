#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Media fixtures are made at test time with the ffmpeg tool, never downloaded.
namespace testmedia {

// Runs the ffmpeg tool with the given arguments (after "-y -loglevel error").
// Returns true when it exited with status 0.
bool runFfmpeg(const QStringList& args, QString* errorText = nullptr);

// A clip of `seconds` seconds, WxH test pattern at `fps`, with a 440 Hz
// stereo tone unless `withAudio` is false. The container follows the suffix.
// Each distinct clip is encoded once per build tree and copied to `path`.
bool makeClip(const QString& path, double seconds, int width = 320, int height = 240,
              double fps = 25, bool withAudio = true, const QStringList& extraOutputArgs = {});

// Runs any program and returns its exit code (-1 when it could not start).
int runProgram(const QString& program, const QStringList& args, QString* stdoutText = nullptr,
               QString* stderrText = nullptr, int timeoutMs = 120000);

// The fields of /proc/PID/stat after the process name ("state ppid ..."), in
// order; empty when there is no such process.
QStringList processStatFields(qint64 pid);

// The processes whose parent is `parent`.
QList<qint64> childProcessesOf(qint64 parent);

// True when there is no such process any more. A zombie is not gone: its
// parent has not reaped it.
bool processGone(qint64 pid);

// True when the process has ended, reaped or not. For an orphan, whose reaping
// is its adopter's business, not the program's.
bool processEnded(qint64 pid);

// Drops, for the rest of this process and its children, the powers that let
// root read and write past file permissions, so that unreadable files and
// read-only folders are what they are for an ordinary user. Returns false
// when they could not be dropped.
bool withoutPermissionOverride();

// Writes bytes to a file, creating it.
bool writeFile(const QString& path, const QByteArray& bytes);

// The fixture file `name` in the build tree's fixture folder, made once by
// `make` (which writes the path it is given) and reused by every later test
// and suite. Made under a private name and renamed, so that suites running at
// the same time never see half a file. Empty when it could not be made.
QString fixtureFile(const QString& name, const std::function<bool(const QString& path)>& make);

}  // namespace testmedia
