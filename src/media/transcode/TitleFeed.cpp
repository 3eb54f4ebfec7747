/*
 * Carries DVD titles, chapter documents and joined subtitles to a worker, with one pipe and one
 * writer thread per feed. The pipes are made first, the worker takes the read ends, and only then
 * do our copies close and the threads start. Each thread works on its own feed, and its error text
 * is read after the join, so no lock is needed.
 */
#include "media/transcode/TitleFeed.h"

#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DvdTitleStream.h"
#include "media/transcode/JoinedSubtitleFeed.h"

#include <QStringList>

#include <algorithm>

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace ferrowind {
namespace {

constexpr int kFeedPipeBytes = 1 << 20;
constexpr int64_t kFeedChunkBytes = 256 * 1024;

// A pipe may take fewer bytes than offered, so the rest is offered again, also after an
// interrupted call. False means a real error, such as EPIPE once the reader is gone.
bool writeFull(int fd, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put > 0) {
      done += size_t(put);
    } else if (put < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

struct TitleFeeds::Feed {
  WorkerFeed input;
  int writeEnd = -1;
  std::thread thread;
  QString errorText;

  void run() {
    // A worker that stops reading must give EPIPE here, not end the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // The mask covers this thread alone; the signal stays pending until closeWriteEnd collects it.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    if (!input.subtitlePieces.empty()) {
      writeJoinedSubtitles(input.subtitlePieces, writeEnd, &errorText);
      closeWriteEnd(pipeSignal);
      return;
    }
    if (!input.title) {
      // An output's chapters: the document itself.
      const QByteArray text = input.document.toUtf8();
      writeFull(writeEnd, reinterpret_cast<const uint8_t*>(text.constData()), size_t(text.size()));
      closeWriteEnd(pipeSignal);
      return;
    }
    QString reason;
    std::unique_ptr<DvdTitleStream> stream = DvdTitleStream::open(*input.title, &reason);
    if (!stream) {
      errorText = QStringLiteral("Cannot read \"%1\": %2").arg(dvdInputText(*input.title), reason);
    } else if (input.titleFromBytes > 0 && !stream->seek(input.titleFromBytes)) {
      errorText = QStringLiteral("Cannot read \"%1\" from byte %2.").arg(dvdInputText(*input.title)).arg(input.titleFromBytes);
    } else {
      std::vector<uint8_t> buffer(kFeedChunkBytes);
      // Without an end byte the title is read until it runs out. From byte 1000 to 5000, left
      // starts at 4000, which also caps the first read.
      int64_t left = input.titleToBytes > 0 ? input.titleToBytes - input.titleFromBytes : INT64_MAX;
      while (left > 0) {
        const int64_t got = stream->read(buffer.data(), std::min(kFeedChunkBytes, left));
        if (got <= 0 || !writeFull(writeEnd, buffer.data(), size_t(got))) break;
        left -= got;
      }
    }
    closeWriteEnd(pipeSignal);
  }

  void closeWriteEnd(const sigset_t& pipeSignal) {
    ::close(writeEnd);
    writeEnd = -1;
    // A zero timeout takes a SIGPIPE that is already pending and never waits for one.
    struct timespec none {};
    while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
    }
  }
};

TitleFeeds::TitleFeeds() = default;

TitleFeeds::~TitleFeeds() {
  for (int fd : m_readEnds) {
    if (fd >= 0) ::close(fd);
  }
  finish();
  // A write end is still open here only if its thread never ran, as when create() failed partway.
  for (auto& feed : m_feeds) {
    if (feed->writeEnd >= 0) ::close(feed->writeEnd);
  }
}

bool TitleFeeds::create(const std::vector<WorkerFeed>& inputs, QString* errorText) {
  for (const WorkerFeed& input : inputs) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      if (errorText) *errorText = QStringLiteral("Cannot make a pipe for a DVD title: %1").arg(strerror(errno));
      return false;
    }
    fcntl(ends[1], F_SETPIPE_SZ, kFeedPipeBytes);
    auto feed = std::make_unique<Feed>();
    feed->input = input;
    feed->writeEnd = ends[1];
    m_readEnds.push_back(ends[0]);
    m_feeds.push_back(std::move(feed));
  }
  return true;
}

void TitleFeeds::start() {
  // While a read end stayed open here, a writer facing a full pipe would block forever after the
  // worker's exit instead of getting EPIPE, and finish() would never return.
  for (int& fd : m_readEnds) {
    ::close(fd);
    fd = -1;
  }
  for (auto& feed : m_feeds) {
    Feed* self = feed.get();
    feed->thread = std::thread([self] { self->run(); });
  }
}

QString TitleFeeds::finish() {
  QStringList errors;
  for (auto& feed : m_feeds) {
    // A feed that was never started or is already joined is passed over, so the destructor can
    // call this again.
    if (feed->thread.joinable()) feed->thread.join();
    if (!feed->errorText.isEmpty()) errors << feed->errorText;
  }
  return errors.join(u'\n');
}

}  // namespace ferrowind
