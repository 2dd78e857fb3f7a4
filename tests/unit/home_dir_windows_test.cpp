// Where Windows keeps the user's home: HOMEDRIVE and HOMEPATH together, else USERPROFILE.
#include <gtest/gtest.h>

#include "sdk/configuration/config_helpers.h"
#include "sdk/platform/wide.h"
#include "temp_files_and_env.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

TEST(UserHomeDir, DriveAndPathThenProfile) {
  struct Case {
    std::optional<std::string> drive, path, profile;
    std::string home;
  };
  const Case cases[] = {
      {"D:", "\\Users\\\xc3\xa9t\xc3\xa9", "C:\\Users\\other", "D:\\Users\\\xc3\xa9t\xc3\xa9"},
      {std::nullopt, std::nullopt, "C:\\Users\\profile", "C:\\Users\\profile"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv drive("HOMEDRIVE", c.drive), path("HOMEPATH", c.path),
        profile("USERPROFILE", c.profile);
    fs::path home = sdk::configuration::UserHomeDir();
    EXPECT_EQ(home.string(), c.home);
    // Built from UTF-8: "é" is one character of the path, not two.
    EXPECT_EQ(home.native().size(), sdk::platform::Widen(c.home).size()) << c.home;
  }
}

}  // namespace
