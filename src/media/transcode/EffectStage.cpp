#include "media/transcode/EffectStage.h"

#include "media/transcode/RawPictureConverter.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ferrowind {

namespace {

constexpr int kPicturesInFlight = 3;

std::atomic<int64_t> g_pictures{0};
std::atomic<int64_t> g_conversionsIn{0};
std::atomic<int64_t> g_conversionsOut{0};
std::atomic<int64_t> g_extraCopies{0};

// Pictures handed from one thread to the next; pop gives nullptr once the
// queue is closed and empty.
class PictureQueue {
 public:
  void push(Frame24* picture) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_pictures.push_back(picture);
    }
    m_changed.notify_one();
  }
  Frame24* pop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_closed || !m_pictures.empty(); });
    if (m_pictures.empty()) return nullptr;
    Frame24* picture = m_pictures.front();
    m_pictures.pop_front();
    return picture;
  }
  void close() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_closed = true;
    }
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Frame24*> m_pictures;
  bool m_closed = false;
};

// Reads a whole picture unless `stopFd` becomes readable first.
bool readPicture(int fd, int stopFd, uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    pollfd polls[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    if (poll(polls, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (polls[1].revents != 0) return false;
    const ssize_t got = ::read(fd, data + done, size - done);
    if (got > 0) {
      done += size_t(got);
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      return false;
    }
  }
  return true;
}

// Where the writer converts each picture for the encoder before it goes
// into the pipe. A picture larger than the pipe holds is handed over by
// reference (vmsplice), not copied: once the whole of a picture is in the
// pipe, none of the one before can still be there, so two buffers taking
// turns are enough. The buffers are mapped apart, so that freeing them
// cannot hand their pages to anything else while the pipe still reads them.
class OutgoingPictures {
 public:
  OutgoingPictures(int fd, size_t bytes) : m_fd(fd), m_bytes(bytes) {
    const int capacity = fcntl(fd, F_GETPIPE_SZ);
    m_byReference = capacity > 0 && bytes >= size_t(capacity) + size_t(sysconf(_SC_PAGESIZE));
    m_mappedBytes = bytes + 64;
    for (void*& buffer : m_buffers) {
      buffer = mmap(nullptr, m_mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (buffer == MAP_FAILED) buffer = nullptr;
    }
  }
  ~OutgoingPictures() {
    for (void* buffer : m_buffers)
      if (buffer) munmap(buffer, m_mappedBytes);
  }
  bool usable() const { return m_buffers[0] && m_buffers[1]; }
  uint8_t* next() { return static_cast<uint8_t*>(m_buffers[m_turn]); }

  // Sends the picture in next(); the buffer after it is free to fill.
  bool send() {
    const uint8_t* data = next();
    m_turn ^= 1;
    size_t done = 0;
    while (done < m_bytes) {
      ssize_t put;
      if (m_byReference) {
        iovec part{const_cast<uint8_t*>(data) + done, m_bytes - done};
        put = vmsplice(m_fd, &part, 1, 0);
        if (put < 0 && done == 0 && (errno == EINVAL || errno == ENOSYS || errno == EBADF)) {
          m_byReference = false;
          continue;
        }
      } else {
        put = ::write(m_fd, data + done, m_bytes - done);
      }
      if (put > 0) {
        done += size_t(put);
      } else if (put < 0 && errno != EINTR) {
        return false;
      }
    }
    return true;
  }

 private:
  int m_fd;
  size_t m_bytes;
  size_t m_mappedBytes = 0;
  bool m_byReference = false;
  void* m_buffers[2] = {nullptr, nullptr};
  int m_turn = 0;
};

// Consumes the SIGPIPE a write to a closed pipe raised on this thread.
void dropPendingPipeSignal(const sigset_t& pipeSignal) {
  struct timespec none {};
  while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
  }
}

}  // namespace

EffectStageCounts effectStageCounts() {
  return EffectStageCounts{g_pictures.load(), g_conversionsIn.load(), g_conversionsOut.load(), g_extraCopies.load()};
}

bool runEffectStage(const TaskRunSetup& setup, int framesIn, int framesOut) {
  // A reader that went away must give EPIPE here, not end the program; the
  // stage's threads inherit the mask.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

  const RawFrameFormat& format = setup.plan.frame;
  // Each conversion runs on its own thread of the three, its bands one after
  // another: beside the hook's and the workers' threads, handing 32-row bands
  // to the pool costs more in wake-ups than it saves (measured with
  // bench_encoder_speed towards a null encoder: 5.1 against 6.2 CPU seconds
  // and less wall time for 750 pictures of 720p on the loaded machine).
  static BandPool conversionThreadOnly(1);
  RawPictureConverter converter(format, conversionThreadOnly);
  const size_t inBytes = converter.decodedBytes();
  const size_t outBytes = converter.encodedBytes();
  if (inBytes == 0 || outBytes == 0) return false;
  const int stopFd = eventfd(0, EFD_CLOEXEC);
  if (stopFd < 0) return false;

  // Three pictures at once, one with each thread: the reader's converting
  // the next picture in, the hook's, and the writer's converting the last
  // one out.
  std::vector<Frame24> pictures(kPicturesInFlight, Frame24(format.width, format.height));
  PictureQueue free, converted, hooked;
  for (Frame24& picture : pictures) free.push(&picture);
  std::atomic<bool> consumerEnded{false};

  std::thread reader([&] {
    std::vector<uint8_t> raw(inBytes);
    while (readPicture(framesIn, stopFd, raw.data(), inBytes)) {
      Frame24* picture = free.pop();
      if (!picture) break;
      if (!converter.toPicture(raw.data(), *picture)) break;
      ++g_conversionsIn;
      converted.push(picture);
    }
    converted.close();
  });
  std::thread writer([&] {
    OutgoingPictures outgoing(framesOut, outBytes);
    while (Frame24* picture = outgoing.usable() ? hooked.pop() : nullptr) {
      if (!converter.fromPicture(*picture, outgoing.next())) break;
      ++g_conversionsOut;
      free.push(picture);
      if (!outgoing.send()) {
        consumerEnded = true;
        break;
      }
    }
    // Nothing more goes out: the reader stops taking pictures.
    free.close();
    dropPendingPipeSignal(pipeSignal);
  });

  int64_t frameIndex = setup.firstPictureIndex;
  while (Frame24* picture = converted.pop()) {
    const int64_t positionMicros =
        format.rateNum > 0 ? frameIndex * 1000000 * format.rateDen / format.rateNum : 0;
    if (setup.hook) {
      HookInfo info{setup.taskIndex, *picture, positionMicros, frameIndex, setup.hookWorker};
      std::lock_guard<std::mutex> lock(*setup.hookMutex);
      setup.hook(info);
    }
    ++g_pictures;
    hooked.push(picture);
    ++frameIndex;
  }
  hooked.close();
  // The reader may wait on a picture the decoder will never finish now.
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t told = ::write(stopFd, &one, sizeof one);
  free.close();
  writer.join();
  reader.join();
  ::close(stopFd);
  g_extraCopies += converter.extraCopies();
  dropPendingPipeSignal(pipeSignal);
  return consumerEnded;
}

}  // namespace ferrowind
