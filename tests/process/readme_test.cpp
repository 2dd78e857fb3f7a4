// The README's list of commands is the one the plug-in announces to its host, so it cannot
// fall behind the command table.
#include <map>

#include <gtest/gtest.h>

#include "process/harness.h"

namespace testing_orvel {
namespace {

using json = nlohmann::json;

json Metadata(const std::string& cloudName) {
  TempHome home;
  home.WriteHostConfig({{"CloudName", cloudName}});
  auto r = RunOrvel(home, {"SendMetadata"});
  EXPECT_EQ(r.status, 0) << r.err;
  return json::parse(r.out);
}

TEST(Readme, ListsEveryCommandOfTheTable) {
  const json publicMeta = Metadata("hoxa"), privateMeta = Metadata("");
  // The public column says what the public cloud offers: no, yes, or its own description
  // where that differs (broker-config only displays there).
  std::map<std::string, std::string> publicCommands;
  for (const auto& c : publicMeta["Commands"]) publicCommands[c["Name"]] = c["Description"];
  std::string expected =
      "| Command | What it does | Public cloud |\n"
      "|---|---|---|\n";
  for (const auto& c : privateMeta["Commands"]) {
    std::string name = c["Name"];
    const std::string description = c["Description"];
    auto offered = publicCommands.find(name);
    std::string inPublic = offered == publicCommands.end()  ? "no"
                           : offered->second == description ? "yes"
                                                            : offered->second;
    expected += "| `" + name + "` | " + description + " | " + inPublic + " |\n";
  }

  std::string readme = ReadFile(std::string(SOURCE_DIR) + "/README.md");
  auto begin = readme.find("<!-- commands:");
  auto end = readme.find("<!-- /commands -->");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  begin = readme.find('\n', begin) + 1;
  EXPECT_EQ(readme.substr(begin, end - begin), expected)
      << "the table between the commands markers in README.md should read:\n"
      << expected;
}

}  // namespace
}  // namespace testing_orvel
