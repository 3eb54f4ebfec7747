#pragma once

#include <cstddef>

namespace ferrowind {

// Grows the heap by `bytes` up front and asks the kernel to back that part
// with huge pages, keeping large blocks on the heap and freed memory in the
// process. For short processes that decode pictures: a single 720p picture
// touches megabytes of fresh memory, and faulting it in page by page costs
// more than decoding it. True when the heap grew and the advice was taken.
bool reserveHugePageHeap(std::size_t bytes);

}  // namespace ferrowind
