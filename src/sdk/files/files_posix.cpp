/*
 * Gives the file layer its POSIX form: each opener calls open with the flags its use needs, sets
 * `ec` from errno, and wraps the descriptor in a File even when open failed. The methods then work
 * on `handle_` as an int descriptor. CreateUnnamed and Link work as a pair: a file made with no
 * name in a directory is written first and only then given a path, through its entry under
 * /proc/self/fd. Close sets the handle to -1, so a second Close does nothing.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "sdk/files/files.h"

namespace sdk::files {
namespace {

namespace fs = std::filesystem;

// Must run right after the failing call, before anything else can change errno; the generic
// category gives the C library's message text.
std::error_code LastError() { return {errno, std::generic_category()}; }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

fs::path PathFromUtf8(std::string_view name) { return fs::path(std::string(name)); }

File File::CreateNew(const fs::path& path, std::error_code& ec) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ec = fd < 0 ? LastError() : std::error_code();
  // On failure `fd` is -1 and the File holds it, so callers must test `ec` and not the File.
  return File(fd);
}

File File::OpenToAppend(const fs::path& path, std::error_code& ec) {
  // O_APPEND puts every write at the current end, even when other processes append to the same
  // file.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  ec = fd < 0 ? LastError() : std::error_code();
  return File(fd);
}

File File::OpenToRead(const fs::path& path, std::error_code& ec) {
  // O_NONBLOCK keeps open from waiting when the path is a FIFO with no writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ec = fd < 0 ? LastError() : std::error_code();
  return File(fd);
}

File File::OpenInPlace(const fs::path& path, std::error_code& ec) {
  // Fails with ENOENT if the file is missing, since there is no O_CREAT. Fails with ELOOP if the
  // last component is a symbolic link. An existing file is emptied.
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  ec = fd < 0 ? LastError() : std::error_code();
  return File(fd);
}

File File::CreateUnnamed(const fs::path& dir, std::error_code& ec) {
  // Naming the file later goes through its entry in /proc.
  if (::access("/proc/self/fd", X_OK) != 0) {
    ec = std::make_error_code(std::errc::operation_not_supported);
    return File();
  }
  // O_TMPFILE creates an inode in `dir` that has no name until Link gives it one.
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  ec = fd < 0 ? LastError() : std::error_code();
  return File(fd);
}

File::Info File::Examine(std::error_code& ec) const {
  struct stat st {};
  if (::fstat(Descriptor(handle_), &st) != 0) {
    ec = LastError();
    return {};
  }
  ec.clear();
  return {S_ISREG(st.st_mode), static_cast<std::uint64_t>(st.st_size)};
}

std::size_t File::Read(char* buffer, std::size_t size, std::error_code& ec) {
  for (;;) {
    ssize_t n = ::read(Descriptor(handle_), buffer, size);
    // A read cut short by a signal is retried. A return of 0 means end of file, with `ec` cleared.
    if (n < 0 && errno == EINTR) continue;
    ec = n < 0 ? LastError() : std::error_code();
    return n < 0 ? 0 : static_cast<std::size_t>(n);
  }
}

std::error_code File::Write(std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(Descriptor(handle_), content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    // Short writes are carried on: if write takes 4 of 10 bytes, the next pass writes the other 6.
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code File::Sync() {
  return ::fsync(Descriptor(handle_)) != 0 ? LastError() : std::error_code();
}

std::error_code File::SetPermissions(fs::perms mode) {
  return ::fchmod(Descriptor(handle_), static_cast<mode_t>(mode)) != 0 ? LastError()
                                                                       : std::error_code();
}

std::error_code File::Link(const fs::path& path) {
  // With AT_SYMLINK_FOLLOW, linkat resolves this /proc link to the open file itself, which is how
  // a file made by CreateUnnamed gets a name.
  const std::string self = "/proc/self/fd/" + std::to_string(Descriptor(handle_));
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0
             ? LastError()
             : std::error_code();
}

std::error_code File::Close() {
  if (handle_ < 0) return {};
  int fd = Descriptor(handle_);
  // The handle is reset before close, so a failed close is never retried on a descriptor number
  // that may have been reused.
  handle_ = -1;
  return ::close(fd) != 0 ? LastError() : std::error_code();
}

std::error_code RenameOver(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) != 0 ? LastError() : std::error_code();
}

std::error_code MakeDirectory(const fs::path& dir, fs::perms mode) {
  const auto bits = static_cast<mode_t>(mode);
  // EEXIST is accepted, so an existing path also goes on to chmod.
  if (::mkdir(dir.c_str(), bits) != 0 && errno != EEXIST) return LastError();
  // mkdir honours the umask; the mode must not depend on it.
  return ::chmod(dir.c_str(), bits) != 0 ? LastError() : std::error_code();
}

std::error_code CheckWritable(const fs::path& path) {
  return ::access(path.c_str(), W_OK) != 0 ? LastError() : std::error_code();
}

fs::perms NewFilePermissions() {
  // The umask can only be read by setting it, so it is put back on the next line. For example, a
  // mask of 022 gives 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<fs::perms>(0666 & ~mask);
}

long ProcessId() { return static_cast<long>(::getpid()); }

// Signal 0 only checks that the process exists. EPERM means it exists under another user, so only
// ESRCH counts as ended.
bool ProcessEnded(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace sdk::files
