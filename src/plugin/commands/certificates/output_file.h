// Files written where the user asks (the certificate, connector configurations): the checks
// of the path before anything is fetched, and a write that never leaves a file half written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "sdk/error.h"

namespace orvel {

// `name` made absolute against the working directory and cleaned ("a/../b/" is "/cwd/b").
sdk::Expected<std::filesystem::path> AbsolutePath(const std::string& name);

// What is at a path, examined without following a final symbolic link.
enum class Entry { kNothing, kDirectory, kRegularFile, kOther };

// `error` is set when the path cannot be examined; permission_denied tells a missing
// permission from other causes.
Entry Examine(const std::filesystem::path& path, std::error_code& error);

// Creates the missing directories above `file` with the permission bits 0744.
sdk::Status CreateParentDirectories(const std::filesystem::path& file);

struct WriteFailure {
  bool permissionDenied = false;
  std::string error;
};

// Puts `content` at `path`. A regular file (also one reached through a symbolic link) is
// replaced as a whole, keeping its permission bits, so that a kill or a full disk leaves the
// old file intact; a device or pipe is written in place.
std::optional<WriteFailure> WriteOutputFile(const std::filesystem::path& path,
                                            std::string_view content);

}  // namespace orvel
