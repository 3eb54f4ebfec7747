#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ferrowind {

// What tells one state of a file from another: a rewritten, replaced,
// truncated or re-permitted file differs in at least one of these.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t sizeBytes = -1;
  int64_t modifiedNanos = 0;  // since the epoch
  int64_t changedNanos = 0;   // status change: permissions, links, renames
  bool operator==(const FileIdentity& other) const = default;
};

// The identity of a regular file; none for anything else or a missing file.
std::optional<FileIdentity> fileIdentityOf(const QString& path);

}  // namespace ferrowind
