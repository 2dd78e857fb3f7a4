/*
 * The POSIX side of the lookups: variables come from getenv, and the account's home comes from the
 * password database.
 */
#include "sdk/configuration/config_helpers.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sdk::configuration {

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::filesystem::path UserHomeDir() { return FirstEnv({"HOME"}); }

Expected<std::filesystem::path> AccountHomeDir() {
  // Cleared first, because getpwuid may return null without setting errno; a nonzero errno
  // afterwards means the lookup itself failed.
  errno = 0;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    return std::filesystem::path(pw->pw_dir);
  }
  return Error{errno ? std::strerror(errno) : "no home directory for the current user"};
}

}  // namespace sdk::configuration
