// Writing files where the system can end the writer part-way, and offers unnamed files.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "sdk/files/files.h"
#include "temp_files_and_env.h"

namespace {

using namespace testing_support;

// A writer the system ends in the middle of writing (here for passing a file size limit, as a
// kill would) leaves the old file and no temporary file behind.
TEST(Files, WriterKilledWhileWritingLeavesNoTemporaryFile) {
  TempDir tmp;
  const fs::path file = tmp.path() / "config.json";
  WriteFile(file, "old");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit none {
    }, tiny{};
    tiny.rlim_cur = tiny.rlim_max = 16;
    ::setrlimit(RLIMIT_CORE, &none);
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    ::signal(SIGXFSZ, SIG_DFL);
    (void)sdk::files::WriteAtomic(file, std::string(64 * 1024, 't'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1)
      << "no temporary file beside config.json";
  EXPECT_EQ(ReadFile(file), "old");
}

}  // namespace
