#include "media/transcode/EffectStage.h"

#include "media/transcode/RawPictureConverter.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ferrowind {

namespace {

// Pictures waiting on either side of the hook: enough to keep both pipes
// busy while one picture is in the hook.
constexpr int kPicturesInFlight = 3;

std::atomic<int64_t> g_pictures{0};
std::atomic<int64_t> g_conversionsIn{0};
std::atomic<int64_t> g_conversionsOut{0};
std::atomic<int64_t> g_extraCopies{0};

// Picture buffers handed from one thread to the next; pop gives nullptr once
// the queue is closed and empty.
class BufferQueue {
 public:
  void push(std::vector<uint8_t>* buffer) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_buffers.push_back(buffer);
    }
    m_changed.notify_one();
  }
  std::vector<uint8_t>* pop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_closed || !m_buffers.empty(); });
    if (m_buffers.empty()) return nullptr;
    std::vector<uint8_t>* buffer = m_buffers.front();
    m_buffers.pop_front();
    return buffer;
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
  std::deque<std::vector<uint8_t>*> m_buffers;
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

bool writePicture(int fd, const uint8_t* data, size_t size) {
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
  RawPictureConverter converter(format, BandPool::shared());
  const size_t inBytes = converter.decodedBytes();
  const size_t outBytes = converter.encodedBytes();
  if (inBytes == 0 || outBytes == 0) return false;
  const int stopFd = eventfd(0, EFD_CLOEXEC);
  if (stopFd < 0) return false;

  std::vector<std::vector<uint8_t>> inBuffers(kPicturesInFlight, std::vector<uint8_t>(inBytes));
  std::vector<std::vector<uint8_t>> outBuffers(kPicturesInFlight, std::vector<uint8_t>(outBytes + 64));
  BufferQueue freeIn, readyIn, freeOut, readyOut;
  for (auto& buffer : inBuffers) freeIn.push(&buffer);
  for (auto& buffer : outBuffers) freeOut.push(&buffer);
  std::atomic<bool> consumerEnded{false};

  std::thread reader([&] {
    while (std::vector<uint8_t>* buffer = freeIn.pop()) {
      if (!readPicture(framesIn, stopFd, buffer->data(), inBytes)) break;
      readyIn.push(buffer);
    }
    readyIn.close();
  });
  std::thread writer([&] {
    while (std::vector<uint8_t>* buffer = readyOut.pop()) {
      if (!writePicture(framesOut, buffer->data(), outBytes)) {
        consumerEnded = true;
        break;
      }
      freeOut.push(buffer);
    }
    // Nothing more goes out: the hook stops taking pictures.
    freeOut.close();
    dropPendingPipeSignal(pipeSignal);
  });

  Frame24 picture(format.width, format.height);
  int64_t frameIndex = 0;
  while (std::vector<uint8_t>* in = readyIn.pop()) {
    if (!converter.toPicture(in->data(), picture)) break;
    ++g_conversionsIn;
    freeIn.push(in);
    const int64_t positionMicros =
        format.rateNum > 0 ? frameIndex * 1000000 * format.rateDen / format.rateNum : 0;
    if (setup.hook) {
      HookInfo info{setup.taskIndex, picture, positionMicros};
      std::lock_guard<std::mutex> lock(*setup.hookMutex);
      setup.hook(info);
    }
    ++g_pictures;
    std::vector<uint8_t>* out = freeOut.pop();
    if (!out) break;
    if (!converter.fromPicture(picture, out->data())) break;
    ++g_conversionsOut;
    readyOut.push(out);
    ++frameIndex;
  }
  readyOut.close();
  // The reader may wait on a picture the decoder will never finish now.
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t told = ::write(stopFd, &one, sizeof one);
  freeIn.close();
  writer.join();
  reader.join();
  ::close(stopFd);
  g_extraCopies += converter.extraCopies();
  dropPendingPipeSignal(pipeSignal);
  return consumerEnded;
}

}  // namespace ferrowind
