// Files the plug-in owns: written so that an interrupted write never leaves a partial file,
// and kept private to the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "sdk/error.h"

namespace sdk::files {

constexpr std::filesystem::perms kOwnerReadWrite =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Replaces `path` with `content`: readers see the old file or the new one, never a mix. The
// temporary files that writers ended before their rename left beside `path` are removed.
Status WriteAtomic(const std::filesystem::path& path, std::string_view content,
                   std::filesystem::perms mode = kOwnerReadWrite);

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

// The path named by the UTF-8 text `name` (an argument, a setting, a variable's value). The
// implicit conversion from a narrow string takes it in the system's code page on Windows.
std::filesystem::path PathFromUtf8(std::string_view name);

// What follows is the system's side, one implementation per platform (files_posix.cpp,
// files_windows.cpp). Failures are the system's error codes: compare them with std::errc.

// An open file, closed when it goes.
class File {
 public:
  // Creates `path` to write, failing when anything is there already; only the owner may read
  // or write it.
  static File CreateNew(const std::filesystem::path& path, std::error_code& ec);
  // Opens `path` to append, creating it for the owner alone when it is missing.
  static File OpenToAppend(const std::filesystem::path& path, std::error_code& ec);
  // Opens `path` to read without waiting: a pipe in a file's place must not hold the run.
  static File OpenToRead(const std::filesystem::path& path, std::error_code& ec);
  // Opens the existing device or pipe `path` to write, refusing a symbolic link put there.
  static File OpenInPlace(const std::filesystem::path& path, std::error_code& ec);
  // A file in `dir` with no name yet, for the owner alone, where the system offers one (`ec`
  // set where it does not): a writer that is killed before naming it leaves nothing behind.
  static File CreateUnnamed(const std::filesystem::path& dir, std::error_code& ec);

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  struct Info {
    bool regular = false;
    std::uint64_t size = 0;
  };
  Info Examine(std::error_code& ec) const;
  // Up to `size` bytes; 0 at the end.
  std::size_t Read(char* buffer, std::size_t size, std::error_code& ec);
  // All of `content`, resuming after interruptions.
  std::error_code Write(std::string_view content);
  // Waits until what was written is on the disk.
  std::error_code Sync();
  std::error_code SetPermissions(std::filesystem::perms mode);
  // Gives a file made by CreateUnnamed the name `path`, where nothing may be yet.
  std::error_code Link(const std::filesystem::path& path);
  std::error_code Close();

 private:
  explicit File(std::intptr_t handle) : handle_(handle) {}
  // A descriptor or a handle; -1 is neither on either system.
  std::intptr_t handle_ = -1;
};

// Puts the file `from` in the place of `to`, whatever is there, in one step.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the directory `dir` (its parent exists) with the permission bits `mode`, whatever the
// umask; a directory already there takes them too.
std::error_code MakeDirectory(const std::filesystem::path& dir, std::filesystem::perms mode);

// Whether this process could write `path` (a file, or a directory's entries).
std::error_code CheckWritable(const std::filesystem::path& path);

// The permission bits a file created here gets.
std::filesystem::perms NewFilePermissions();

long ProcessId();
// Whether the process `pid` has ended (or never was).
bool ProcessEnded(long pid);

}  // namespace sdk::files
