#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Inputs that are not what their names promise, made from a good clip, and
// the checks every road (the window, the command line) makes after a batch
// that held them: what is left on disk and which processes still run.
namespace hostilemedia {

// What a batch may do with a hostile input.
enum class Outcome {
  Converts,  // odd but sound: it converts like any file
  Refused,   // no conversion; the user is told which file and why
  Either,    // damaged but partly readable: converts what it can or is refused
};

// One hostile input: how it is made in a folder and what may become of it.
struct Input {
  const char* label;
  // Makes the input in `folder` from `goodClip` and returns its path (empty
  // when it could not be made).
  std::function<QString(const QString& folder, const QString& goodClip)> make;
  Outcome outcome = Outcome::Refused;
};

// Zero bytes, text renamed .mp4, truncated at 30 %, an MP4 without its index,
// one picture, audio only, an unreadable file, and names with quotes,
// semicolons, a leading dash, "%" and letters outside ASCII.
QList<Input> inputs();

// The good clip every hostile input is made from and converted beside: four
// seconds of 320x240 at 25 fps with sound, its index at the front.
QString goodClip(const QString& folder);

// A file with these bytes whose name a conversion would choose, so that an
// overwrite shows.
QByteArray sentinelBytes();

// What is in `folder` apart from the expected files: hidden files, temporary
// names and anything not listed (names only).
QStringList unexpectedFiles(const QString& folder, const QStringList& expected);

// Processes whose command line names `text` (a scratch folder): what a batch
// left running. Zombies count.
QList<qint64> processesNaming(const QString& text);

// Waits up to `timeoutMs` until no process names `text`.
bool waitUntilNoProcessNames(const QString& text, int timeoutMs = 10000);

// A small tmpfs mounted on `folder` (which must exist), for a folder that
// fills up during a conversion; false when this process may not mount.
bool mountSmallFolder(const QString& folder, qint64 bytes);
void unmountFolder(const QString& folder);

}  // namespace hostilemedia
