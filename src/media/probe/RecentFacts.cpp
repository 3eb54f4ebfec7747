/*
 * Keeps the media facts of recently opened files in one process-wide queue behind g_mutex, at most
 * one entry per path. A caller takes a file's identity from stat and stores it with the facts; a
 * later recall takes the identity afresh and gives the facts only if the two match.
 */
#include "media/probe/RecentFacts.h"

#include <QFile>

#include <deque>
#include <mutex>

namespace ferrowind {

namespace {

constexpr size_t kRemembered = 64;

struct Entry {
  QString path;
  FileIdentity identity;
  MediaFacts facts;
};

std::mutex g_mutex;
std::deque<Entry> g_entries;  // newest last

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

std::optional<FileIdentity> fileIdentityOf(const QString& path) {
  struct stat status {};
  // stat follows symbolic links, so a link has its target's identity; folders, pipes and devices
  // have none.
  if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

void rememberFacts(const QString& path, const FileIdentity& identity, const MediaFacts& facts) {
  std::lock_guard lock(g_mutex);
  // Dropping the path's old entry keeps paths unique, which lets recallFacts stop at its first
  // match, and moves the path to the newest end.
  for (auto it = g_entries.begin(); it != g_entries.end(); ++it) {
    if (it->path == path) {
      g_entries.erase(it);
      break;
    }
  }
  g_entries.push_back(Entry{path, identity, facts});
  if (g_entries.size() > kRemembered) g_entries.pop_front();
}

std::optional<MediaFacts> recallFacts(const QString& path) {
  // Taken before the lock, so a slow disk does not hold up other threads.
  const std::optional<FileIdentity> now = fileIdentityOf(path);
  if (!now) return std::nullopt;
  std::lock_guard lock(g_mutex);
  for (const Entry& entry : g_entries) {
    if (entry.path == path) {
      if (entry.identity == *now) return entry.facts;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace ferrowind
