/*
 * Checks the atomic writer and the bounded reader of sdk::files, each in its own scratch
 * directory. The writer must replace a file's content and clear leftover temporaries of ended
 * writers of that same file. It must fail with a "create" error when the parent is a plain file.
 * The reader must refuse, naming the path, a file that is too large, a directory, or a missing
 * file.
 */
#include "sdk/files/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "temp_files_and_env.h"

namespace {

using namespace testing_support;

// Sorted, because directory_iterator promises no order, so whole listings can be compared as
// vectors.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The replacement and the clean-up of what killed writers left: the writer's id in the name
// tells a live writer's file from an ended one's.
TEST(Files, WriteAtomicReplacesTheFileAndRemovesEndedWritersTemporaries) {
  TempDir tmp;
  const fs::path file = tmp.path() / "config.json";
  WriteFile(file, "old");
  // No system gives a process this id (Linux's ids stay below 2^22).
  const std::string ended = ".config.json.tmp-2147483644-AbC123";
  // Carries this process's own id, so the writer must take it for a live writer's temporary and
  // leave it.
  const std::string live = ".config.json.tmp-" + std::to_string(sdk::files::ProcessId()) + "-x";
  // Same ended id but a different target name: only temporaries of config.json are cleared.
  const std::string other = ".other.json.tmp-2147483644-AbC123";
  for (const std::string& name : {ended, live, other}) WriteFile(tmp.path() / name, "partial");

  ASSERT_EQ(sdk::files::WriteAtomic(file, "new"), std::nullopt);
  EXPECT_EQ(ReadFile(file), "new");
  // In sorted order the dot-prefixed names come before config.json. The ended writer's file is
  // gone, and this write left no temporary of its own.
  EXPECT_EQ(Names(tmp.path()), (std::vector<std::string>{live, other, "config.json"}));
}

TEST(Files, WriteAtomicFailsWhereNoFileCanBeCreated) {
  TempDir tmp;
  WriteFile(tmp.path() / "plain", "");
  // The parent "plain" is a regular file, so nothing can be created beside the target.
  auto err = sdk::files::WriteAtomic(tmp.path() / "plain" / "config.json", "x");
  ASSERT_TRUE(err);
  // rfind with position 0 tests that the message starts with "create ".
  EXPECT_EQ(err->message.rfind("create ", 0), 0u) << err->message;
}

TEST(Files, ReadFileRefusesWhatIsNotASmallRegularFile) {
  TempDir tmp;
  WriteFile(tmp.path() / "small", "abc");
  // One byte over the limit of 10 passed to ReadFile below.
  WriteFile(tmp.path() / "large", std::string(11, 'x'));
  fs::create_directory(tmp.path() / "dir");
  struct Case {
    const char* name;
    const char* content;  // nullptr: refused with `error` in the message
    const char* error;
  };
  const Case cases[] = {
      {"small", "abc", nullptr},
      {"large", nullptr, "the file is larger than 10 bytes"},
      {"dir", nullptr, "not a regular file"},
      {"missing", nullptr, "open "},
  };
  for (const Case& c : cases) {
    auto read = sdk::files::ReadFile(tmp.path() / c.name, 10);
    if (c.content) {
      ASSERT_TRUE(read) << c.name << ": " << read.error().message;
      EXPECT_EQ(*read, c.content);
    } else {
      ASSERT_FALSE(read) << c.name;
      EXPECT_NE(read.error().message.find(c.error), std::string::npos) << read.error().message;
      // Every refusal must also carry the full path that was read.
      EXPECT_NE(read.error().message.find((tmp.path() / c.name).string()), std::string::npos)
          << read.error().message;
    }
  }
}

}  // namespace
