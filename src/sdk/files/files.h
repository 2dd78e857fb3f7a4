// Files the plug-in owns: written so that an interrupted write never leaves a partial file,
// and kept private to the user.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sdk/error.h"

namespace sdk::files {

constexpr std::filesystem::perms kOwnerReadWrite =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Replaces `path` with `content`: readers see the old file or the new one, never a mix.
Status WriteAtomic(const std::filesystem::path& path, std::string_view content,
                   std::filesystem::perms mode = kOwnerReadWrite);

constexpr std::filesystem::perms kOwnerOnlyDir = std::filesystem::perms::owner_all;

// Creates `dir` and its missing parents with exactly the permission bits `mode` (owner-only,
// 0700, unless said otherwise), whatever the umask.
Status EnsureDir(const std::filesystem::path& dir, std::filesystem::perms mode = kOwnerOnlyDir);

// The whole content of `path`; the error names the path and the system's reason.
Expected<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace sdk::files
