#include "sdk/plugin/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace sdk::plugin {

void UseLargeHeapPages() {
  constexpr std::size_t kStep = 256 << 20;  // address space; pages come when first touched
  constexpr std::uintptr_t kLargePage = 2 << 20;
  // Everything from the one heap (not separate mappings for large blocks, which would miss
  // the advice), and nothing handed back: the run is short, and freed memory is reused.
  mallopt(M_MMAP_THRESHOLD, kStep);
  mallopt(M_TRIM_THRESHOLD, 2 * kStep);
  mallopt(M_TOP_PAD, kStep);
  void* first = std::malloc(1 << 20);  // grows the heap by the whole step now
  auto start = (reinterpret_cast<std::uintptr_t>(first) + kLargePage - 1) & ~(kLargePage - 1);
  auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
  // Only when the block came from the heap's break, which an instrumented allocator (the
  // sanitizers') does not use.
  bool stepped = first != nullptr && end > start && end - start <= 2 * kStep;
  if (stepped) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  std::free(first);
  if (!stepped) {
    // No room for the step (a limit on address space, say): every later growth would ask for
    // it again and fail, so the heap grows in the usual small steps instead.
    constexpr int kUsual = 128 << 10;
    mallopt(M_TOP_PAD, kUsual);
    mallopt(M_MMAP_THRESHOLD, kUsual);
    mallopt(M_TRIM_THRESHOLD, kUsual);
  }
}

}  // namespace sdk::plugin
