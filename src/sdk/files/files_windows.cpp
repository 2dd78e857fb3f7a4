#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cerrno>

#include "sdk/files/files.h"
#include "sdk/platform/wide.h"

namespace sdk::files {
namespace {

namespace fs = std::filesystem;

// The system's error as the C library names it where it has a name for it ("No such file or
// directory" for a missing file and a missing directory alike), so that messages read as on
// Linux; Windows' own code otherwise.
std::error_code LastError() {
  std::error_code ec(static_cast<int>(GetLastError()), std::system_category());
  std::error_condition generic = ec.default_error_condition();
  if (generic.category() == std::generic_category()) return {generic.value(), generic.category()};
  return ec;
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::intptr_t Open(const fs::path& path, DWORD access, DWORD creation, DWORD flags,
                   std::error_code& ec) {
  // Others may read, write, rename or delete the file while it is open, as on Linux.
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE h = CreateFileW(path.c_str(), access, kShareAll, nullptr, creation, flags, nullptr);
  ec = h == INVALID_HANDLE_VALUE ? LastError() : std::error_code();
  return reinterpret_cast<std::intptr_t>(h);
}

}  // namespace

fs::path PathFromUtf8(std::string_view name) { return fs::path(platform::Widen(name)); }

// Files get the access of the directory they are made in, which for the user's profile and
// what is below it is the user's alone: Windows has no permission bits to set on them.
File File::CreateNew(const fs::path& path, std::error_code& ec) {
  return File(Open(path, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, ec));
}

File File::OpenToAppend(const fs::path& path, std::error_code& ec) {
  return File(Open(path, FILE_APPEND_DATA, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, ec));
}

File File::OpenToRead(const fs::path& path, std::error_code& ec) {
  // A directory opens too (backup semantics), so that it is refused as not a regular file.
  return File(Open(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, ec));
}

File File::OpenInPlace(const fs::path& path, std::error_code& ec) {
  // The link itself opens rather than its target, and is then refused.
  File file(Open(path, GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, ec));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!ec && GetFileType(Handle(file.handle_)) == FILE_TYPE_DISK &&
      GetFileInformationByHandle(Handle(file.handle_), &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return File();
  }
  return file;
}

File::Info File::Examine(std::error_code& ec) const {
  ec.clear();
  if (GetFileType(Handle(handle_)) != FILE_TYPE_DISK) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(Handle(handle_), &info)) {
    ec = LastError();
    return {};
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  return {true, (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
}

std::size_t File::Read(char* buffer, std::size_t size, std::error_code& ec) {
  DWORD n = 0;
  DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
  ec = ::ReadFile(Handle(handle_), buffer, ask, &n, nullptr) ? std::error_code() : LastError();
  if (ec.value() == ERROR_BROKEN_PIPE) ec.clear();  // a pipe's writer closed it: its end
  return n;
}

std::error_code File::Write(std::string_view content) {
  while (!content.empty()) {
    DWORD n = 0;
    DWORD ask = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1U << 30));
    if (!WriteFile(Handle(handle_), content.data(), ask, &n, nullptr)) return LastError();
    content.remove_prefix(n);
  }
  return {};
}

std::error_code File::Sync() {
  return FlushFileBuffers(Handle(handle_)) ? std::error_code() : LastError();
}

std::error_code File::SetPermissions(fs::perms) { return {}; }

// Windows has no unnamed files: the temporary file is named from the start.
File File::CreateUnnamed(const fs::path&, std::error_code& ec) {
  ec = std::make_error_code(std::errc::operation_not_supported);
  return File();
}

std::error_code File::Link(const fs::path&) {
  return std::make_error_code(std::errc::operation_not_supported);
}

std::error_code File::Close() {
  if (handle_ == -1) return {};
  HANDLE h = Handle(handle_);
  handle_ = -1;
  return CloseHandle(h) ? std::error_code() : LastError();
}

std::error_code RenameOver(const fs::path& from, const fs::path& to) {
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  return MoveFileExW(from.c_str(), to.c_str(), kFlags) ? std::error_code() : LastError();
}

std::error_code MakeDirectory(const fs::path& dir, fs::perms) {
  if (CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return {};
  return LastError();
}

// Only a file's read-only attribute can be seen this way; what the access lists refuse shows
// when the file is written.
std::error_code CheckWritable(const fs::path& path) {
  return _waccess(path.c_str(), 2) != 0 ? std::error_code(errno, std::generic_category())
                                        : std::error_code();
}

// No umask takes bits away here.
fs::perms NewFilePermissions() { return static_cast<fs::perms>(0666); }

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessEnded(long pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // Refused access means the process is there.
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD status = 0;
  bool ended = GetExitCodeProcess(process, &status) && status != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

}  // namespace sdk::files
