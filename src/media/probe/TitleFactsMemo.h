#pragma once

#include "common/FileIdentity.h"
#include "media/probe/MediaFacts.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

namespace ferrowind {

// The facts of DVD title inputs that opened and showed a picture, kept with
// the state their disc was in, so that titles loaded moments ago are not
// opened again to be converted (on a disc of many titles that is a second
// or more per batch). A disc whose state cannot be told (a drive device) is
// never remembered, and a disc that changed since is opened again.
class TitleFactsMemo {
 public:
  void remember(const QString& inputText, const MediaFacts& facts);
  // The facts remembered for the input, when its disc is as it was then.
  std::optional<MediaFacts> recall(const QString& inputText);
  // How many recalls found facts: what tells a test no open took place.
  int found() const;
  void clear();

 private:
  struct Entry {
    FileIdentity disc;
    MediaFacts facts;
  };
  mutable std::mutex m_mutex;
  std::map<QString, Entry> m_entries;
  int m_found = 0;
};

// The one memo the loader fills and the batch runner reads.
TitleFactsMemo& titleFactsMemo();

}  // namespace ferrowind
