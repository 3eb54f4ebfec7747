#pragma once

#include "media/probe/TFFDecoder.h"

#include <QString>

#include <optional>
#include <sys/stat.h>

namespace ferrowind {

// What tells one state of a file from another: a rewritten, replaced,
// truncated or re-permitted file differs in at least one of these.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileIdentity& other) const;
};

std::optional<FileIdentity> fileIdentityOf(const QString& path);

// The facts of files this process opened lately, so that a file the list has
// just probed is not probed again when its task is added. Thread-safe.
void rememberFacts(const QString& path, const FileIdentity& identity, const MediaFacts& facts);
// The remembered facts when the file is still in the state it was opened in.
std::optional<MediaFacts> recallFacts(const QString& path);

}  // namespace ferrowind
