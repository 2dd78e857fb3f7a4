#include "sdk/configuration/config_helpers.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "sdk/files/files.h"
#include "sdk/platform/wide.h"

namespace sdk::configuration {

std::string EnvValue(const char* name) {
  // The process's environment itself, as UTF-16: the C runtime's copy is in the system's code
  // page and loses every character outside it.
  std::wstring wideName = platform::Widen(name);
  std::wstring value(256, L'\0');
  for (;;) {
    DWORD n =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return "";
    if (n < value.size()) return platform::Narrow(std::wstring_view(value.data(), n));
    value.resize(n);  // n counts the terminating zero when the value did not fit
  }
}

std::filesystem::path UserHomeDir() {
  std::string home = EnvValue("HOMEDRIVE") + EnvValue("HOMEPATH");
  return files::PathFromUtf8(home.empty() ? EnvValue("USERPROFILE") : home);
}

Expected<std::filesystem::path> AccountHomeDir() {
  wchar_t profile[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile) != S_OK) {
    return Error{"no home directory for the current user"};
  }
  return std::filesystem::path(profile);
}

}  // namespace sdk::configuration
