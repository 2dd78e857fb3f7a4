#include "sdk/plugin/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace sdk::plugin {

namespace {
// Never read: it holds the heap's head, which is to stay unused.
[[gnu::used]] void* heapHead = nullptr;
}  // namespace

void UseLargeHeapPages() {
  constexpr std::size_t kStep = 256 << 20;  // address space; pages come when first touched
  constexpr std::uintptr_t kLargePage = 2 << 20;
  // Everything from the one heap (not separate mappings for large blocks, which would miss
  // the advice), and nothing handed back: the run is short, and freed memory is reused.
  mallopt(M_MMAP_THRESHOLD, kStep);
  mallopt(M_TRIM_THRESHOLD, 2 * kStep);
  mallopt(M_TOP_PAD, kStep);
  auto breakBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* first = std::malloc(1 << 20);  // grows the heap by the whole step now
  auto breakAfter = reinterpret_cast<std::uintptr_t>(sbrk(0));
  auto start = (reinterpret_cast<std::uintptr_t>(first) + kLargePage - 1) & ~(kLargePage - 1);
  auto end = breakAfter & ~(kLargePage - 1);
  // Only when the break moved by the step: the block then came from the heap's new top, and
  // everything past it is free. An instrumented allocator (the sanitizers') does not use the
  // break at all.
  bool stepped = first != nullptr && breakAfter - breakBefore >= kStep && end > start;
  std::size_t head = start - reinterpret_cast<std::uintptr_t>(first);
  std::free(first);
  if (stepped) {
    // Nothing in the step is in use now. The heap's bookkeeping past the block may have
    // touched a page there, which would keep its 2 MB range on small pages: it goes first.
    auto* step = reinterpret_cast<void*>(start);
    madvise(step, end - start, MADV_DONTNEED);
    madvise(step, end - start, MADV_HUGEPAGE);
    // The heap's head, before the first 2 MB boundary, can only have small pages: up to 2 MB
    // that would cost a fault per 4 KB. A block held for the whole run keeps it out of use;
    // only the page of its header is touched.
    constexpr std::size_t kHeader = 2 * sizeof(std::size_t);
    if (head > kHeader) heapHead = std::malloc(head - kHeader);
  } else {
    // No room for the step (a limit on address space, say): every later growth would ask for
    // it again and fail, so the heap grows in the usual small steps instead.
    constexpr int kUsual = 128 << 10;
    mallopt(M_TOP_PAD, kUsual);
    mallopt(M_MMAP_THRESHOLD, kUsual);
    mallopt(M_TRIM_THRESHOLD, kUsual);
  }
}

}  // namespace sdk::plugin
