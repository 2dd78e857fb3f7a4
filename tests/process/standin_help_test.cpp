// Each stand-in explains itself on --help instead of rejecting it as an unknown option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "process/harness.h"

namespace testing_orvel {
namespace {

TEST(StandInHelp, ListsTheOptions) {
  TempHome home;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"adminapi", "--per-page N"},
      {"kubeapi", "--allowed-namespaces"},
      {"rcapi", "--refresh-token T"},
      {"hostcli", "$HOSTCLI_PLUGIN"}};
  for (const auto& [tool, option] : cases) {
    auto r = testing_orvel::Run(std::string(TOOLS_DIR) + "/" + tool, {"--help"}, home.env);
    EXPECT_EQ(r.status, 0) << tool << ": " << r.err;
    EXPECT_THAT(r.out, testing::HasSubstr(option)) << tool;
  }
}

}  // namespace
}  // namespace testing_orvel
