// What the tests change in the process and the system around them, one file per platform
// (env_support_posix.cpp, env_support_windows.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The variable as the plug-in reads it; nullopt when it is not set.
std::optional<std::string> GetEnv(const std::string& name);
// Sets the variable, or with nullopt removes it, for the plug-in and the C runtime alike.
void SetEnv(const std::string& name, const std::optional<std::string>& value);

// The variables the plug-in finds the user's home directory in, with the values that make it
// `home` (nullopt: none set, so the account's home is asked for).
std::vector<std::pair<std::string, std::optional<std::string>>> HomeVariables(
    const std::optional<std::filesystem::path>& home);

// Why files and directories here have no permission bits to check; nullptr where they have.
const char* NoPermissionBits();
// Why symbolic links cannot be made here; nullptr where they can.
const char* NoSymbolicLinks();
// Why TZ cannot carry a rule for summer time here; nullptr where it can.
const char* NoTimeZoneRules();
// A device that refuses every write as a full disk does, where there is one.
std::optional<std::filesystem::path> FullDevice();

// Permission bits do not stop this user.
bool RunsAsRoot();

// Makes `file` another user's where the tests can (running as root); its directory stays
// open to everyone.
void GiveToAnotherUser(const std::filesystem::path& file);

// While one exists, writing a file past `bytes` fails, as on a full disk.
class FileSizeLimit {
 public:
  // Why the system has no such limit; nullptr where it has.
  static const char* Unsupported();
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  std::uint64_t previous_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace testing_support
