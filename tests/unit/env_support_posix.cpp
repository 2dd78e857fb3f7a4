/*
 * Implements the test helpers for POSIX systems. Environment variables go straight through getenv,
 * setenv and unsetenv, and HOME alone locates the home directory. Every capability query reports
 * support, and /dev/full serves as the full device. FileSizeLimit lowers the soft RLIMIT_FSIZE
 * limit and ignores SIGXFSZ for its lifetime, then restores both, so nested limits must end in
 * reverse order of creation for the first saved values to come back last.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "env_support.h"

namespace testing_support {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnv(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

std::vector<std::pair<std::string, std::optional<std::string>>> HomeVariables(
    const std::optional<std::filesystem::path>& home) {
  // HOME alone locates the home directory, and nullopt unsets it.
  return {{"HOME", home ? std::optional<std::string>(home->string()) : std::nullopt}};
}

const char* NoPermissionBits() { return nullptr; }

const char* NoSymbolicLinks() { return nullptr; }

const char* NoTimeZoneRules() { return nullptr; }

std::optional<std::filesystem::path> FullDevice() { return "/dev/full"; }

// The effective uid decides this, since that uid is the one permission checks use.
bool RunsAsRoot() { return ::geteuid() == 0; }

void GiveToAnotherUser(const std::filesystem::path& file) {
  if (!RunsAsRoot()) return;
  // The directory is opened fully so the test user can still work in it after the file changes
  // owner.
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms::all);
  // A failed chown throws, so no test goes on with a file it still owns.
  if (::chown(file.c_str(), 65534, 65534) != 0) throw std::runtime_error("chown " + file.string());
}

const char* FileSizeLimit::Unsupported() { return nullptr; }

// Only the soft limit changes; previous_ keeps the old soft value for the destructor.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  struct rlimit limit {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  // The write then fails with EFBIG instead of the process being stopped.
  previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The saved soft limit and SIGXFSZ handler are put back in the same way, leaving the hard limit
// untouched.
FileSizeLimit::~FileSizeLimit() {
  struct rlimit limit {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, previousHandler_);
}

}  // namespace testing_support
