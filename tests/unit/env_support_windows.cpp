#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>

#include "env_support.h"
#include "sdk/platform/wide.h"

namespace testing_support {

using sdk::platform::Narrow;
using sdk::platform::Widen;

std::optional<std::string> GetEnv(const std::string& name) {
  std::wstring value(32767, L'\0');  // the longest value Windows keeps
  SetLastError(0);
  DWORD n = GetEnvironmentVariableW(Widen(name).c_str(), value.data(), value.size());
  if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return Narrow(std::wstring_view(value.data(), n));
}

void SetEnv(const std::string& name, const std::optional<std::string>& value) {
  // The process's block, which the plug-in reads, and the C runtime's copy, which the time
  // functions read (TZ); an empty value removes a variable from the latter.
  const std::wstring wide = value ? Widen(*value) : std::wstring();
  SetEnvironmentVariableW(Widen(name).c_str(), value ? wide.c_str() : nullptr);
  _wputenv_s(Widen(name).c_str(), wide.c_str());
}

std::vector<std::pair<std::string, std::optional<std::string>>> HomeVariables(
    const std::optional<std::filesystem::path>& home) {
  if (!home)
    return {{"HOMEDRIVE", std::nullopt}, {"HOMEPATH", std::nullopt}, {"USERPROFILE", std::nullopt}};
  return {{"HOMEDRIVE", home->root_name().string()},
          {"HOMEPATH", (home->root_directory() / home->relative_path()).string()},
          {"USERPROFILE", std::nullopt}};
}

const char* NoPermissionBits() {
  return "Windows files have no permission bits: their access comes from access lists";
}

const char* NoSymbolicLinks() {
  return "the C++ library makes no symbolic links on Windows (they take a privilege there)";
}

const char* NoTimeZoneRules() {
  return "the C runtime reads TZ as a name and an offset, without POSIX rules for summer time";
}

std::optional<std::filesystem::path> FullDevice() { return std::nullopt; }

bool RunsAsRoot() { return false; }

// Changing a file's owner takes a privilege the tests do not have.
void GiveToAnotherUser(const std::filesystem::path&) {}

const char* FileSizeLimit::Unsupported() { return "Windows has no limit on a file's size"; }

FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace testing_support
