#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/plugin/heap.h"

namespace {

constexpr std::uintptr_t kLargePage = 2 << 20;

bool LargePagesOnRequest() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(setting, modes);
  return !modes.empty() && modes.find("[never]") == std::string::npos;
}

// The large pages backing the mapping that holds `address`, in KiB.
long LargePageKiB(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.starts_with("AnonHugePages:")) {
      return std::strtol(line.c_str() + std::strlen("AnonHugePages:"), nullptr, 10);
    }
  }
  return -1;
}

// Each case runs in a process of its own, as the setup changes how a heap grows for good;
// a fresh one (the test binary started again), as the heap of a forked copy can only grow in
// a mapping of its own, on which no large page spans the old end.
TEST(HeapDeathTest, BlocksTakenAfterSetupLieOnLargePages) {
#ifdef ORVEL_SANITIZE
  GTEST_SKIP() << "the sanitizers' allocator does not grow the heap";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  bool large = LargePagesOnRequest();
  EXPECT_EXIT(
      {
        sdk::plugin::UseLargeHeapPages();
        constexpr std::size_t kSize = 2 * kLargePage;
        auto* block = static_cast<char*>(std::malloc(kSize));
        std::memset(block, 1, kSize);
        // The heap's head, before its first large-page boundary, is not handed out: a block
        // taken from the heap's top starts at the boundary, and both its large pages are
        // whole (a small page touched there during setup would split the first).
        bool atBoundary = reinterpret_cast<std::uintptr_t>(block) % kLargePage < 64;
        bool onLargePages = !large || LargePageKiB(block) >= 4096;
        std::exit(atBoundary && onLargePages ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A heap that already holds a free block large enough for the setup's first block does not
// grow: nothing past that block is free, and blocks in use there keep their contents.
TEST(HeapDeathTest, BlocksInUseBeforeSetupKeepTheirContents) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        constexpr std::size_t kPiece = 100 << 10;  // below the usual threshold of own mappings
        std::vector<void*> freed;
        for (int i = 0; i < 12; ++i) freed.push_back(std::malloc(kPiece));
        std::vector<char*> kept;
        for (int i = 0; i < 40; ++i) {
          kept.push_back(static_cast<char*>(std::malloc(kPiece)));
          std::memset(kept.back(), 'k', kPiece);
        }
        for (void* p : freed) std::free(p);  // one free stretch of 1.2 MB before the kept ones
        sdk::plugin::UseLargeHeapPages();
        bool intact = true;
        for (char* p : kept) intact = intact && p[0] == 'k' && p[kPiece - 1] == 'k';
        std::exit(intact ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
