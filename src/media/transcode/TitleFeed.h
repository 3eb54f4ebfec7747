#pragma once

#include "media/transcode/EncoderPlan.h"

#include <QString>

#include <memory>
#include <thread>
#include <vector>

namespace ferrowind {

// Feeds DVD titles to one worker, each through a pipe of its own read by the
// worker as a program stream: the worker gets the read ends, a thread of ours
// writes the title's bytes into each write end until the title ends or the
// worker stops reading. A feed that is an ffmetadata document (an output's
// chapters) is written as it is; a joined subtitle track is assembled from its
// pieces as it is written.
class TitleFeeds {
 public:
  TitleFeeds();
  ~TitleFeeds();
  TitleFeeds(const TitleFeeds&) = delete;
  TitleFeeds& operator=(const TitleFeeds&) = delete;

  // One pipe per feed. False with an error text when a pipe cannot be made.
  bool create(const std::vector<WorkerFeed>& feeds, QString* errorText);
  // The read ends, in input order, for the worker.
  const std::vector<int>& readEnds() const { return m_readEnds; }
  // Gives up our copies of the read ends (once the worker holds them) and
  // starts writing.
  void start();
  // Waits for every writer; what went wrong on the way, empty when nothing.
  QString finish();

 private:
  struct Feed;
  std::vector<int> m_readEnds;
  std::vector<std::unique_ptr<Feed>> m_feeds;
};

}  // namespace ferrowind
