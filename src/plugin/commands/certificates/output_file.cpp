#include "plugin/commands/certificates/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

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
// and would pass over a file's own protection: both are checked as opening the file would.
std::optional<WriteFailure> deniedReplacing(const fs::path& path, bool exists) {
  for (const fs::path& p : {path.parent_path(), path}) {
    if ((p == path && !exists) || ::access(p.c_str(), W_OK) == 0) continue;
    if (errno == EACCES || errno == EPERM || errno == EROFS) {
      return WriteFailure{errno != EROFS, std::strerror(errno)};
    }
  }
  return std::nullopt;
}

std::optional<WriteFailure> writeInPlace(const fs::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return WriteFailure{errno == EACCES, std::strerror(errno)};
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) return WriteFailure{false, std::strerror(errno)};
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
      return Entry::kRegularFile;
    default:
      return Entry::kOther;  // a link, a device; also what could not be examined
  }
}

sdk::Status CreateParentDirectories(const fs::path& file) {
  return sdk::files::EnsureDir(file.parent_path(), kCreatedDirectories);
}

std::optional<WriteFailure> WriteOutputFile(const fs::path& path, std::string_view content) {
  std::error_code ec;
  fs::path target =
      fs::is_symlink(fs::symlink_status(path, ec)) ? fs::weakly_canonical(path, ec) : path;
  if (ec) target = path;
  fs::file_status status = fs::status(target, ec);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) return writeInPlace(target, content);
  if (auto denied = deniedReplacing(target, exists)) return denied;
  fs::perms mode = exists ? status.permissions() : newFileMode();
  if (auto err = sdk::files::WriteAtomic(target, content, mode)) {
    return WriteFailure{false, err->message};
  }
  return std::nullopt;
}

}  // namespace orvel
