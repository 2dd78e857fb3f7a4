#include "sdk/files/files.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace sdk::files {
namespace {

namespace fs = std::filesystem;

Error SystemError(std::string_view op, const fs::path& path, std::error_code ec) {
  return Error{std::string(op) + " " + path.string() + ": " + ec.message()};
}

// Temporary files are named ".NAME.tmp-PID-XXXXXX" after their target and their writer.
std::string TemporaryPrefix(const fs::path& target) {
  std::string prefix = target.filename().string();
  prefix.insert(0, 1, '.');
  return prefix.append(".tmp-");
}

// Six letters or digits that differ from one call to the next: the name only has to be new
// among this process's own temporaries, which carry its id.
std::string UniqueSuffix() {
  static constexpr std::string_view kLetters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static std::uint64_t calls = 0;
  std::uint64_t x =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) +
      ++calls * 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  std::string suffix;
  for (int i = 0; i < 6; ++i, x /= kLetters.size()) suffix += kLetters[x % kLetters.size()];
  return suffix;
}

// Removes the temporary files for `target` whose writers have ended: a writer that is killed
// between creating its file and renaming it leaves one behind, holding what it was writing.
void RemoveStaleTemporaries(const fs::path& dir, const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    long writer = 0;
    const char* digits = name.data() + prefix.size();
    auto [end, parsed] = std::from_chars(digits, name.data() + name.size(), writer);
    bool named = parsed == std::errc() && *end == '-' && writer > 0;
    // Without a writer's id (an older form of the name) the file is stale after a minute.
    bool ended = named ? ProcessEnded(writer)
                       : fs::last_write_time(entry.path(), ec) <
                             fs::file_time_type::clock::now() - std::chrono::minutes(1);
    if (ended && !ec) fs::remove(entry.path(), ec);
  }
}

// A temporary name for `target` in `dir`, in `name`, that `take` makes its own: `take` fails
// with file_exists while another writer holds the name.
template <class Take>
std::error_code TakeTemporaryName(const fs::path& dir, const fs::path& target, fs::path& name,
                                  Take take) {
  const std::string prefix = TemporaryPrefix(target) + std::to_string(ProcessId()) + "-";
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = dir / (prefix + UniqueSuffix());
    ec = take(name);
    if (ec != std::errc::file_exists) break;
  }
  return ec;
}

// A new temporary file for `target` in `dir`, its name in `name`. Where the system offers it
// the file stays unnamed until `Name` is called, once it is complete, so that a writer killed
// while writing leaves no file behind holding what it was writing (a token, for one).
class Temporary {
 public:
  Temporary(const fs::path& dir, const fs::path& target, std::error_code& ec)
      : dir_(dir), target_(target) {
    file_ = File::CreateUnnamed(dir, ec);
    unnamed_ = !ec;
    if (unnamed_) return;
    ec = TakeTemporaryName(dir, target, name_, [this](const fs::path& name) {
      std::error_code created;
      file_ = File::CreateNew(name, created);
      return created;
    });
  }
  File& file() { return file_; }
  const fs::path& name() const { return name_; }
  std::error_code Name() {
    if (!unnamed_) return {};
    std::error_code ec = TakeTemporaryName(
        dir_, target_, name_, [this](const fs::path& name) { return file_.Link(name); });
    if (ec) name_.clear();  // the file stays unnamed, and the name is not ours to remove
    return ec;
  }

 private:
  fs::path dir_, target_, name_;
  File file_;
  bool unnamed_ = false;
};

Error TooLarge(const fs::path& path, std::size_t maxBytes) {
  return Error{fmt::format("read {}: the file is larger than {} bytes", path.string(), maxBytes)};
}

}  // namespace

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

File& File::operator=(File&& other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

File::~File() { Close(); }

Status WriteAtomic(const fs::path& path, std::string_view content, fs::perms mode) {
  // The temporary file lives beside the target so that the final rename stays on one file
  // system and is atomic.
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  RemoveStaleTemporaries(dir, path);
  std::error_code ec;
  Temporary temporary(dir, path, ec);
  if (ec) return SystemError("create", temporary.name(), ec);

  File& file = temporary.file();
  ec = file.Write(content);
  if (!ec) ec = file.Sync();
  if (!ec) ec = file.SetPermissions(mode);
  if (!ec) ec = temporary.Name();
  if (std::error_code closed = file.Close(); !ec) ec = closed;
  if (ec) {
    std::error_code ignored;
    if (!temporary.name().empty()) fs::remove(temporary.name(), ignored);
    return Error{"write " + path.string() + ": " + ec.message()};
  }
  if (ec = RenameOver(temporary.name(), path); ec) {
    std::error_code ignored;
    fs::remove(temporary.name(), ignored);
    return SystemError("rename", path, ec);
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
    return SystemError("mkdir", p, std::make_error_code(std::errc::not_a_directory));
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (std::error_code made = MakeDirectory(*it, mode)) return SystemError("mkdir", *it, made);
  }
  return std::nullopt;
}

Expected<std::string> ReadFile(const fs::path& path, std::size_t maxBytes) {
  std::error_code ec;
  File file = File::OpenToRead(path, ec);
  if (ec) return SystemError("open", path, ec);
  File::Info info = file.Examine(ec);
  if (ec) return SystemError("read", path, ec);
  if (!info.regular) return Error{"read " + path.string() + ": not a regular file"};
  if (info.size > maxBytes) return TooLarge(path, maxBytes);
  std::string content;
  char buffer[64 * 1024];
  while (std::size_t n = file.Read(buffer, sizeof buffer, ec)) {
    // The file may have grown since it was measured.
    if (content.size() + n > maxBytes) return TooLarge(path, maxBytes);
    content.append(buffer, n);
  }
  if (ec) return SystemError("read", path, ec);
  return content;
}

}  // namespace sdk::files
