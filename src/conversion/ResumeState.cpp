/*
 * Keeps a batch's progress as JSON on the disc and decides on a restart what of it still holds.
 * Sources are recognised by their file identity, written parts by size and a short hash. Writing
 * goes through a temporary file and a rename; reading parses the text back into the same
 * structures. The check then compares each record with the files present and clears the marks of
 * work that has to be done again, so the state it returns can differ from the recorded one.
 */
#include "conversion/ResumeState.h"

#include "common/FileIdentity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ferrowind {

namespace {

// Changing this gives larger files another hash, so parts recorded before would no longer count as
// intact.
constexpr qint64 kHashedEdge = 64 * 1024;

// 64-bit values are stored as text because a JSON number read as a double is exact only up to
// 2^53, which a count of nanoseconds passes after about 104 days.
QJsonValue int64Value(int64_t value) { return QString::number(value); }
int64_t int64Of(const QJsonValue& value) { return value.toString().toLongLong(); }

QJsonObject stampJson(const SourceStamp& s) {
  return {{"path", s.path},
          {"device", QString::number(s.device)},
          {"inode", QString::number(s.inode)},
          {"size", int64Value(s.sizeBytes)},
          {"modified", int64Value(s.modifiedNanos)}};
}
// The values follow the field order of SourceStamp. A size of -1 comes back as -1, which
// checkResumeState needs to recognise a source without a stamp.
SourceStamp stampFromJson(const QJsonObject& o) {
  return {o.value("path").toString(), o.value("device").toString().toULongLong(),
          o.value("inode").toString().toULongLong(), int64Of(o.value("size")), int64Of(o.value("modified"))};
}

// A write may take only some of the bytes, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. On failure errno is still that of the write.
bool writeAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= n;
  }
  return true;
}

}  // namespace

QJsonObject writtenPartJson(const WrittenPart& part) {
  return {{"file", part.fileName}, {"size", int64Value(part.sizeBytes)}, {"hash", part.shortHash}};
}
// A missing size becomes -1 rather than 0, so a part read from an empty object is one that
// writtenPartIntact refuses.
WrittenPart writtenPartFromJson(const QJsonObject& o) {
  return {o.value("file").toString(), o.value("size").isString() ? int64Of(o.value("size")) : -1,
          o.value("hash").toString()};
}

QJsonObject segmentStateJson(const SegmentState& s) {
  return {{"first", s.firstPicture},
          {"pictures", s.pictureCount},
          {"start", int64Value(s.startMicros)},
          {"duration", int64Value(s.durationMicros)},
          {"bitrate", int64Value(s.bitsPerSecond)},
          {"leadPictures", s.leadPictures},
          {"lead", int64Value(s.leadMicros)},
          {"done", s.done},
          {"part", writtenPartJson(s.part)}};
}
// The keys must match those of segmentStateJson: "leadPictures" is a count, "lead" a time in
// microseconds. A missing key leaves zero or false, so a piece without "done" counts as
// unfinished.
SegmentState segmentStateFromJson(const QJsonObject& o) {
  SegmentState s;
  s.firstPicture = o.value("first").toInt();
  s.pictureCount = o.value("pictures").toInt();
  s.startMicros = int64Of(o.value("start"));
  s.durationMicros = int64Of(o.value("duration"));
  s.bitsPerSecond = int64Of(o.value("bitrate"));
  s.leadPictures = o.value("leadPictures").toInt();
  s.leadMicros = int64Of(o.value("lead"));
  s.done = o.value("done").toBool();
  s.part = writtenPartFromJson(o.value("part").toObject());
  return s;
}


QString resumeStatePath(const QString& outputFolder) {
  return QDir(outputFolder).filePath(QString::fromLatin1(kResumeStateName));
}

std::optional<SourceStamp> sourceStampOf(const QString& path) {
  const auto identity = fileIdentityOf(path);
  if (!identity) return std::nullopt;
  return SourceStamp{path, identity->device, identity->inode, identity->sizeBytes, identity->modifiedNanos};
}

// The size goes into the hash first, then the head and the tail. A change in the middle of a large
// file that keeps its size is not noticed. The result is cut to 16 hex digits, 64 bits of the
// digest.
QString shortFileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const qint64 size = file.size();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QByteArray::number(size));
  const QByteArray head = file.read(kHashedEdge);
  // A short read gives no hash at all, so that a file only partly read cannot be recorded as a
  // good part.
  if (head.size() != std::min(size, kHashedEdge)) return {};
  hash.addData(head);
  if (size > kHashedEdge) {
    // The tail never overlaps the head: for 100 KiB it starts at 64 KiB and has 36 KiB, for 1 MiB
    // it starts at 960 KiB and has the full 64.
    const qint64 tailStart = std::max(kHashedEdge, size - kHashedEdge);
    if (!file.seek(tailStart)) return {};
    const QByteArray tail = file.read(size - tailStart);
    if (tail.size() != size - tailStart) return {};
    hash.addData(tail);
  }
  return QString::fromLatin1(hash.result().toHex().left(16));
}

std::optional<WrittenPart> describeWrittenPart(const QString& folder, const QString& fileName) {
  const QString path = QDir(folder).filePath(fileName);
  const QFileInfo info(path);
  if (!info.isFile()) return std::nullopt;
  const QString hash = shortFileHash(path);
  if (hash.isEmpty()) return std::nullopt;
  return WrittenPart{fileName, info.size(), hash};
}

// A record that was never filled in fails here before the disc is looked at. Otherwise the file is
// described afresh and name, size and hash must all agree.
bool writtenPartIntact(const QString& folder, const WrittenPart& part) {
  if (part.fileName.isEmpty() || part.sizeBytes < 0) return false;
  const auto now = describeWrittenPart(folder, part.fileName);
  return now && *now == part;
}

QByteArray resumeStateJson(const ResumeState& state) {
  QJsonArray tasks;
  for (const TaskState& task : state.tasks) {
    QJsonArray sources;
    for (const SourceStamp& s : task.sources) sources.append(stampJson(s));
    QJsonArray segments;
    for (const SegmentState& s : task.segments) segments.append(segmentStateJson(s));
    tasks.append(QJsonObject{{"output", task.outputName},
                             {"sources", sources},
                             {"segments", segments},
                             {"soundDone", task.soundDone},
                             {"sound", writtenPartJson(task.sound)},
                             {"finished", task.finished},
                             {"written", writtenPartJson(task.written)}});
  }
  const QJsonObject root{{"ferrowindResume", ResumeState::kVersion},
                         {"profile", state.profile},
                         {"items", state.items},
                         {"settings", state.settings},
                         {"tasks", tasks}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<ResumeState> parseResumeState(const QByteArray& json, QString* errorText) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  const QJsonObject root = doc.object();
  if (doc.isNull() || !root.contains("ferrowindResume")) {
    if (errorText) *errorText = QStringLiteral("not a state of an unfinished conversion");
    return std::nullopt;
  }
  // A version that is not a number reads as 0 and is refused as well. A change to the meaning of
  // the stored keys needs a new kVersion, or old files would be taken for current ones.
  if (root.value("ferrowindResume").toInt() != ResumeState::kVersion) {
    if (errorText) *errorText = QStringLiteral("written by another version of the program");
    return std::nullopt;
  }
  ResumeState state;
  state.profile = root.value("profile").toString();
  state.items = root.value("items").toObject();
  state.settings = root.value("settings").toObject();
  // Missing arrays read as empty and missing fields as their defaults, so only the marker and the
  // version can make valid JSON fail.
  for (const QJsonValue& taskValue : root.value("tasks").toArray()) {
    const QJsonObject o = taskValue.toObject();
    TaskState task;
    task.outputName = o.value("output").toString();
    for (const QJsonValue& s : o.value("sources").toArray()) task.sources.push_back(stampFromJson(s.toObject()));
    for (const QJsonValue& s : o.value("segments").toArray()) task.segments.push_back(segmentStateFromJson(s.toObject()));
    task.soundDone = o.value("soundDone").toBool();
    task.sound = writtenPartFromJson(o.value("sound").toObject());
    task.finished = o.value("finished").toBool();
    task.written = writtenPartFromJson(o.value("written").toObject());
    state.tasks.push_back(std::move(task));
  }
  return state;
}

// The temporary file lies in the folder of the final one, because a rename replaces a file in one
// step only within a file system. For ".ferrowind-resume.json" the leading dot is cut off and put
// back by the pattern, which then adds 16 random hex digits and ".tmp".
bool writeResumeState(const QString& path, const ResumeState& state, QString* errorText) {
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  const QString temporary =
      QDir(folder).filePath(QStringLiteral(".%1.%2.tmp")
                                .arg(info.fileName().mid(1))
                                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
  const QByteArray local = QFile::encodeName(temporary);
  auto fail = [&](const char* what) {
    if (errorText) *errorText = QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(what), temporary,
                                                               QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  };
  // O_EXCL makes the call fail when the name exists, so another writer's temporary file is not
  // overwritten.
  const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("Cannot create");
  // The data must be on the disc before the rename; otherwise a power cut could leave the final
  // name on an incomplete file.
  const bool written = writeAll(fd, resumeStateJson(state)) && ::fsync(fd) == 0;
  // Closing and removing the file can change errno, which fail() reads for its text, so the first
  // error is kept and put back.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(local.constData());
    errno = savedErrno;
    return fail("Cannot write");
  }
  if (::rename(local.constData(), QFile::encodeName(path).constData()) != 0) {
    const int renameErrno = errno;
    ::unlink(local.constData());
    errno = renameErrno;
    return fail("Cannot rename");
  }
  // The rename itself lives in the folder: sync it too, or a power cut may undo it.
  const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new state is already in place here, so a folder that does not open does not turn the
  // result into a failure.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::optional<ResumeState> readResumeState(const QString& path, QString* errorText) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (errorText) *errorText = file.errorString();
    return std::nullopt;
  }
  // At most 64 MiB are read, which bounds the memory a wrong file under this name can take.
  return parseResumeState(file.read(64 * 1024 * 1024), errorText);
}

QString sourceChangedText(const QString& sourcePath) {
  return QStringLiteral("%1 changed since the last run and is converted anew").arg(sourcePath);
}

// Works on a copy and leaves the recorded state alone. Each task is judged by its sources first,
// then by its finished file, and only if that does not hold by its sound and its pieces.
ResumeCheck checkResumeState(const ResumeState& recorded, const QString& outputFolder) {
  ResumeCheck check;
  check.state = recorded;
  for (TaskState& task : check.state.tasks) {
    bool changed = false;
    for (const SourceStamp& source : task.sources) {
      const auto now = sourceStampOf(source.path);
      // A path that never was a plain file (a disc's title) has no stamp to compare.
      if (source.sizeBytes < 0 && !now) continue;
      // A source that is gone counts as changed. One is enough to redo the task, so the loop stops
      // and the notes name only the first.
      if (!now || *now != source) {
        changed = true;
        check.notes << sourceChangedText(source.path);
        check.changedSources << source.path;
        break;
      }
    }
    // For a finished task the output alone decides. Its sound and pieces are not looked at, so it
    // is kept even when their files have been removed.
    const bool writtenIntact = task.finished && writtenPartIntact(outputFolder, task.written);
    if (!changed && writtenIntact) {
      ++check.tasksKept;
      continue;
    }
    task.finished = false;
    task.written = {};
    // Sound and pieces are judged separately: a lost sound part does not cost the encoded
    // pictures, nor the reverse.
    if (changed || !writtenPartIntact(outputFolder, task.sound)) {
      task.soundDone = false;
      task.sound = {};
    }
    // With five finished pieces and one part missing, four are kept and the fifth loses only its
    // mark and its part. Its picture range stays, so it can be encoded again in the same place.
    for (SegmentState& segment : task.segments) {
      if (!changed && segment.done && writtenPartIntact(outputFolder, segment.part)) {
        ++check.segmentsKept;
        continue;
      }
      segment.done = false;
      segment.part = {};
    }
    // A changed source may have other pictures: its pieces are planned anew.
    if (changed) task.segments.clear();
  }
  return check;
}

}  // namespace ferrowind
