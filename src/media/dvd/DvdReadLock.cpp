/*
 * Hands out the one process-wide mutex, made on first call.
 */
#include "media/dvd/DvdReadLock.h"

namespace ferrowind {

std::mutex& dvdReadLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace ferrowind
