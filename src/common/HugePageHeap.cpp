#include "common/HugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace ferrowind {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

}  // namespace

bool reserveHugePageHeap(std::size_t bytes) {
  // Blocks up to the reserve's size come from the heap rather than from
  // mappings of their own, and the heap is never handed back, so the reserve
  // serves every decoder and frame of the process.
  mallopt(M_MMAP_THRESHOLD, int(bytes + kHugePage));
  mallopt(M_TRIM_THRESHOLD, int(bytes * 8));
  char* const before = static_cast<char*>(sbrk(0));
  char* const block = static_cast<char*>(std::malloc(bytes));
  char* const after = static_cast<char*>(sbrk(0));
  bool advised = false;
  // Advise only heap memory: the block must end inside the part the heap
  // grew by just now (a block that came from a mapping of its own lies
  // elsewhere, and nothing is touched then).
  if (block && before != reinterpret_cast<char*>(-1) && after > before && block < after &&
      std::size_t(after - block) >= bytes) {
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1);
    advised = end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
  }
  std::free(block);
  return advised;
}

}  // namespace ferrowind
