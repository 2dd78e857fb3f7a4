#include "sdk/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fmt/format.h>

namespace sdk::files {
namespace {

namespace fs = std::filesystem;

Error SystemError(std::string_view op, const fs::path& path, int err) {
  return Error{std::string(op) + " " + path.string() + ": " + std::strerror(err)};
}

// Temporary files are named ".NAME.tmp-PID-XXXXXX" after their target and their writer.
std::string TemporaryPrefix(const fs::path& target) {
  std::string prefix = target.filename().string();
  prefix.insert(0, 1, '.');
  return prefix.append(".tmp-");
}

// Removes the temporary files for `target` whose writers have ended: a writer that is killed
// between creating its file and renaming it leaves one behind, holding what it was writing.
void RemoveStaleTemporaries(const fs::path& dir, const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    pid_t writer = 0;
    const char* digits = name.data() + prefix.size();
    auto [end, parsed] = std::from_chars(digits, name.data() + name.size(), writer);
    bool named = parsed == std::errc() && *end == '-' && writer > 0;
    // Without a writer's id (an older form of the name) the file is stale after a minute.
    bool ended = named ? ::kill(writer, 0) != 0 && errno == ESRCH
                       : fs::last_write_time(entry.path(), ec) <
                             fs::file_time_type::clock::now() - std::chrono::minutes(1);
    if (ended && !ec) ::unlink(entry.path().c_str());
  }
}

}  // namespace

Status WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{std::strerror(errno)};
    content.remove_prefix(static_cast<size_t>(n));
  }
  return std::nullopt;
}

Status WriteAtomic(const fs::path& path, std::string_view content, fs::perms mode) {
  // The temporary file lives beside the target so that the final rename stays on one file
  // system and is atomic.
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  RemoveStaleTemporaries(dir, path);
  std::string tmpl =
      (dir / (TemporaryPrefix(path) + std::to_string(::getpid()) + "-XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return SystemError("create", tmpl, errno);

  Status status = WriteAll(fd, content);
  if (!status && ::fsync(fd) != 0) status = Error{std::strerror(errno)};
  if (!status && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) status = Error{std::strerror(errno)};
  if (::close(fd) != 0 && !status) status = Error{std::strerror(errno)};
  if (status) {
    ::unlink(tmpl.c_str());
    return Error{"write " + path.string() + ": " + status->message};
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    Error err = SystemError("rename", path, errno);
    ::unlink(tmpl.c_str());
    return err;
  }
  return std::nullopt;
}

Status EnsureDir(const fs::path& dir, fs::perms mode) {
  std::vector<fs::path> missing;
  std::error_code ec;
  fs::path p = dir;
  for (; !p.empty() && !fs::exists(p, ec) && !ec; p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  // The nearest existing ancestor must be a directory to build on.
  if (!p.empty() && fs::exists(p, ec) && !fs::is_directory(p, ec)) {
    return SystemError("mkdir", p, ENOTDIR);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const auto bits = static_cast<mode_t>(mode);
    if (::mkdir(it->c_str(), bits) != 0 && errno != EEXIST) return SystemError("mkdir", *it, errno);
    // mkdir honours the umask; the mode must not depend on it.
    if (::chmod(it->c_str(), bits) != 0) return SystemError("chmod", *it, errno);
  }
  return std::nullopt;
}

Expected<std::string> ReadFile(const fs::path& path, std::size_t maxBytes) {
  // Opening without waiting: a pipe in the file's place must not hold the run.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SystemError("open", path, errno);
  struct stat st {};
  Expected<std::string> result = std::string();
  if (::fstat(fd, &st) != 0) {
    result = SystemError("read", path, errno);
  } else if (!S_ISREG(st.st_mode)) {
    result = Error{"read " + path.string() + ": not a regular file"};
  } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    result =
        Error{fmt::format("read {}: the file is larger than {} bytes", path.string(), maxBytes)};
  } else {
    std::string& content = *result;
    char buffer[64 * 1024];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = SystemError("read", path, errno);
        break;
      }
      if (n == 0) break;
      // The file may have grown since it was measured.
      if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
        result = Error{
            fmt::format("read {}: the file is larger than {} bytes", path.string(), maxBytes)};
        break;
      }
      content.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return result;
}

}  // namespace sdk::files
