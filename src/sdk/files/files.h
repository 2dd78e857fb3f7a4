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

// Replaces `path` with `content`: readers see the old file or the new one, never a mix. The
// temporary files that writers ended before their rename left beside `path` are removed.
Status WriteAtomic(const std::filesystem::path& path, std::string_view content,
                   std::filesystem::perms mode = kOwnerReadWrite);

// Writes all of `content` to the open file `fd`, resuming after interruptions.
Status WriteAll(int fd, std::string_view content);

constexpr std::filesystem::perms kOwnerOnlyDir = std::filesystem::perms::owner_all;

// Creates `dir` and its missing parents with exactly the permission bits `mode` (owner-only,
// 0700, unless said otherwise), whatever the umask.
Status EnsureDir(const std::filesystem::path& dir, std::filesystem::perms mode = kOwnerOnlyDir);

// Configuration files are small; anything larger is not one.
constexpr std::size_t kMaxConfigBytes = 4 * 1024 * 1024;

// The whole content of the regular file `path`; the error names the path and the reason. A
// directory, device or pipe is refused without reading it, and so is a file over `maxBytes`.
Expected<std::string> ReadFile(const std::filesystem::path& path,
                               std::size_t maxBytes = kMaxConfigBytes);

}  // namespace sdk::files
