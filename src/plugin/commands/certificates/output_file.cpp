#include "plugin/commands/certificates/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sdk/files/files.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kCreatedDirectories =
    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;  // 0744

// The mode a newly created file gets: read and write for all, less the umask.
fs::perms newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<fs::perms>(0666 & ~mask);
}

// The atomic replacement renames over the file, which needs the directory's write permission
// and would pass over a regular file's own protection: both are checked as opening the file
// would. A link's own permission bits mean nothing, and what it points to is not written.
std::optional<WriteFailure> deniedReplacing(const fs::path& path, bool regularFile) {
  for (const fs::path& p : {path.parent_path(), path}) {
    if ((p == path && !regularFile) || ::access(p.c_str(), W_OK) == 0) continue;
    if (errno == EACCES || errno == EPERM || errno == EROFS) {
      return WriteFailure{errno != EROFS, std::strerror(errno)};
    }
  }
  return std::nullopt;
}

// Not following a link: one put in the device's place since it was examined is refused.
std::optional<WriteFailure> writeInPlace(const fs::path& path, std::string_view content) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return WriteFailure{errno == EACCES, std::strerror(errno)};
  sdk::Status status = sdk::files::WriteAll(fd, content);
  if (::close(fd) != 0 && !status) status = sdk::Error{std::strerror(errno)};
  if (status) return WriteFailure{false, status->message};
  return std::nullopt;
}

}  // namespace

sdk::Expected<fs::path> AbsolutePath(const std::string& name) {
  std::error_code ec;
  fs::path path = fs::absolute(name, ec);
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
  fs::perms mode = regularFile ? status.permissions() : newFileMode();
  if (auto err = sdk::files::WriteAtomic(path, content, mode)) {
    return WriteFailure{false, err->message};
  }
  return std::nullopt;
}

}  // namespace orvel
