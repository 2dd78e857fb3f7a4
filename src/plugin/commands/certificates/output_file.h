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

// What is at a path, examined without following a final symbolic link. A symbolic link is an
// existing file like a regular one: writing replaces the link itself, so it takes the same
// consent.
enum class Entry { kNothing, kDirectory, kFile, kOther };

// `error` is set when the path cannot be examined; permission_denied tells a missing
// permission from other causes.
Entry Examine(const std::filesystem::path& path, std::error_code& error);

// Creates the missing directories above `file` with the permission bits 0744.
sdk::Status CreateParentDirectories(const std::filesystem::path& file);

struct WriteFailure {
  bool permissionDenied = false;
  std::string error;
};

// Puts `content` at `path`. A regular file is replaced as a whole, keeping its permission bits,
// so that a kill or a full disk leaves the old file intact; a symbolic link is replaced by a
// new file, and what it points to is never touched; a device or pipe is written in place.
std::optional<WriteFailure> WriteOutputFile(const std::filesystem::path& path,
                                            std::string_view content);

}  // namespace orvel
