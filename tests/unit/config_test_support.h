// Temporary directories, environment variables and file helpers for configuration tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace testing_support {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) a variable and restores the previous state on destruction.
class ScopedEnv {
 public:
  // The old value is read before Apply so the destructor can restore it; an unset variable leaves
  // old_ empty, and destruction unsets it again.
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }
  // Copying is deleted so that only one object ever restores a given variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

// Creates a uniquely named directory under the system temporary directory and deletes it, with
// everything inside, on destruction.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "orvel-test-XXXXXX").string();
    // mkdtemp fills in the six X characters in tmpl's own buffer and returns that buffer.
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  // Missing parent directories are created first, and binary mode writes the bytes unchanged. The
  // temporary stream closes at the end of this statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // Streaming the file buffer copies the whole file, including any zero bytes.
  out << in.rdbuf();
  return out.str();
}

inline unsigned Mode(const fs::path& path) {
  // Masking with perms::all keeps only the nine rwx bits, so an owner-only file reads as 0600.
  return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all);
}

}  // namespace testing_support
