#include "sdk/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace sdk::files {
namespace {

namespace fs = std::filesystem;

Error SystemError(std::string_view op, const fs::path& path, int err) {
  return Error{std::string(op) + " " + path.string() + ": " + std::strerror(err)};
}

Status WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{std::strerror(errno)};
    content.remove_prefix(static_cast<size_t>(n));
  }
  return std::nullopt;
}

}  // namespace

Status WriteAtomic(const fs::path& path, std::string_view content, fs::perms mode) {
  // The temporary file lives beside the target so that the final rename stays on one file
  // system and is atomic.
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string name = path.filename().string();
  name.insert(0, 1, '.').append(".tmp-XXXXXX");
  std::string tmpl = (dir / name).string();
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

// Through stdio rather than a stream, which would read a directory as an empty file.
Expected<std::string> ReadFile(const fs::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return SystemError("open", path, errno);
  std::string content;
  char buffer[8192];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) content.append(buffer, n);
  if (std::ferror(f.get())) return SystemError("read", path, errno);
  return content;
}

}  // namespace sdk::files
