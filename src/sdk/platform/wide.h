// Text between this program, which keeps it as UTF-8, and the Windows API, which takes UTF-16.
// Used by the *_windows.cpp files only.
#pragma once

#include <string>
#include <string_view>

namespace sdk::platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace sdk::platform
