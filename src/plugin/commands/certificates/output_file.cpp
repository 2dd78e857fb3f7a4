#include "plugin/commands/certificates/output_file.h"

#include "sdk/files/files.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kCreatedDirectories =
    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;  // 0744

bool PermissionDenied(std::error_code ec) {
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
}

// The atomic replacement renames over the file, which needs the directory's write permission
// and would pass over a regular file's own protection: both are checked as opening the file
// would. A link's own permission bits mean nothing, and what it points to is not written.
std::optional<WriteFailure> deniedReplacing(const fs::path& path, bool regularFile) {
  for (const fs::path& p : {path.parent_path(), path}) {
    if (p == path && !regularFile) continue;
    std::error_code ec = sdk::files::CheckWritable(p);
    if (PermissionDenied(ec) || ec == std::errc::read_only_file_system) {
      return WriteFailure{PermissionDenied(ec), ec.message()};
    }
  }
  return std::nullopt;
}

std::optional<WriteFailure> writeInPlace(const fs::path& path, std::string_view content) {
  std::error_code ec;
  sdk::files::File file = sdk::files::File::OpenInPlace(path, ec);
  if (ec) return WriteFailure{ec == std::errc::permission_denied, ec.message()};
  ec = file.Write(content);
  if (std::error_code closed = file.Close(); !ec) ec = closed;
  if (ec) return WriteFailure{false, ec.message()};
  return std::nullopt;
}

}  // namespace

sdk::Expected<fs::path> AbsolutePath(const std::string& name) {
  std::error_code ec;
  fs::path path = fs::absolute(sdk::files::PathFromUtf8(name), ec);
  if (ec) return sdk::Error{ec.message()};
  path = path.lexically_normal();
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

Entry Examine(const fs::path& path, std::error_code& error) {
  fs::file_status status = fs::symlink_status(path, error);
  switch (status.type()) {
    case fs::file_type::not_found:
      error.clear();
      return Entry::kNothing;
    case fs::file_type::directory:
      return Entry::kDirectory;
    case fs::file_type::regular:
    case fs::file_type::symlink:
      return Entry::kFile;
    default:
      return Entry::kOther;  // a device, a pipe; also what could not be examined
  }
}

sdk::Status CreateParentDirectories(const fs::path& file) {
  return sdk::files::EnsureDir(file.parent_path(), kCreatedDirectories);
}

std::optional<WriteFailure> WriteOutputFile(const fs::path& path, std::string_view content) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  const bool regularFile = fs::is_regular_file(status);
  if (fs::exists(status) && !regularFile && !fs::is_symlink(status)) {
    return writeInPlace(path, content);
  }
  if (auto denied = deniedReplacing(path, regularFile)) return denied;
  // The rename puts the new file in the link's place rather than writing where it points.
  fs::perms mode = regularFile ? status.permissions() : sdk::files::NewFilePermissions();
  if (auto err = sdk::files::WriteAtomic(path, content, mode)) {
    return WriteFailure{false, err->message};
  }
  return std::nullopt;
}

}  // namespace orvel
