#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace ferrowind {

// What a batch has done so far, kept beside its outputs so that a run killed
// by a crash, a power cut or a reboot continues where it stood: the batch's
// items and settings, each task's pieces and which of them are finished. It
// is written whole after every finished piece (write, sync, rename), so a
// reader finds either the state before or the state after, never half.

// The file the batch kept in its output folder.
inline constexpr auto kResumeStateName = ".ferrowind-resume.json";
QString resumeStatePath(const QString& outputFolder);

// What tells a source now from the source the batch started with.
struct SourceStamp {
  QString path;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t sizeBytes = -1;
  int64_t modifiedNanos = 0;
  bool operator==(const SourceStamp&) const = default;
};
// None for a path that is no regular file (a DVD title's input text has none
// and is stamped by its disc elsewhere).
std::optional<SourceStamp> sourceStampOf(const QString& path);

// A finished file as it was written: its size and a hash of its first and
// last 64 KiB with the size, cheap to check on large files.
struct WrittenPart {
  QString fileName;  // in the output folder
  int64_t sizeBytes = -1;
  QString shortHash;
  bool operator==(const WrittenPart&) const = default;
};
// The short hash of a file; empty when it does not read.
QString shortFileHash(const QString& path);
// Describes a file now, for its record; nullopt when it does not read.
std::optional<WrittenPart> describeWrittenPart(const QString& folder, const QString& fileName);
// Whether the part in `folder` still is what was recorded.
bool writtenPartIntact(const QString& folder, const WrittenPart& part);

struct SegmentState {
  int firstPicture = 0;
  int pictureCount = 0;
  int64_t startMicros = 0;
  int64_t durationMicros = 0;
  int64_t bitsPerSecond = 0;  // 0 when the encoder aims at a quality
  int leadPictures = 0;       // encoded before the piece's own, left out by the join
  int64_t leadMicros = 0;     // where the piece's own pictures start in its part
  bool done = false;
  WrittenPart part;  // when done
  bool operator==(const SegmentState&) const = default;
};

struct TaskState {
  QString outputName;  // the final file's name in the output folder
  std::vector<SourceStamp> sources;
  std::vector<SegmentState> segments;  // none for a task that runs whole
  bool soundDone = false;
  WrittenPart sound;  // the whole-sound part, when the task has sound and it is done
  bool finished = false;
  WrittenPart written;  // the file a finished task wrote
  bool operator==(const TaskState&) const = default;
};

// The records as the journal writes them, for other files that keep pieces
// (the jobs of a cut task).
QJsonObject writtenPartJson(const WrittenPart& part);
WrittenPart writtenPartFromJson(const QJsonObject& json);
QJsonObject segmentStateJson(const SegmentState& segment);
SegmentState segmentStateFromJson(const QJsonObject& json);

struct ResumeState {
  static constexpr int kVersion = 1;
  QString profile;        // the output profile's name
  QJsonObject items;      // the batch's items as the item list stores them
  QJsonObject settings;   // the build context and run settings
  std::vector<TaskState> tasks;
  bool operator==(const ResumeState&) const = default;
};

QByteArray resumeStateJson(const ResumeState& state);
// Nullopt with an error text for text that is no state of ours (or of a newer version).
std::optional<ResumeState> parseResumeState(const QByteArray& json, QString* errorText);

// Writes the state under a temporary name, syncs it, renames it over the old
// state and syncs the folder. False with an error text when the folder takes
// no file; the old state is then untouched.
bool writeResumeState(const QString& path, const ResumeState& state, QString* errorText);
std::optional<ResumeState> readResumeState(const QString& path, QString* errorText);

// A recorded state checked against the disc as it is now: sources that
// changed since (size, time or identity) are to be converted anew, and pieces
// whose part is missing or changed are to be encoded again. `notes` says
// which source was converted anew and why.
struct ResumeCheck {
  ResumeState state;
  QStringList notes;
  QStringList changedSources;  // the paths the notes name
  int segmentsKept = 0;
  int tasksKept = 0;
};
ResumeCheck checkResumeState(const ResumeState& recorded, const QString& outputFolder);

// "SOURCE changed since the last run and is converted anew"
QString sourceChangedText(const QString& sourcePath);

}  // namespace ferrowind
