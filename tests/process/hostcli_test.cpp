// The host stand-in runs the plug-in the way the real host does: metadata first, then
// "HOST ov COMMAND ARGS..." as "PLUGIN COMMAND ARGS...".
#include <gtest/gtest.h>

#include "process/harness.h"

namespace testing_orvel {
namespace {

ProcessResult RunHost(TempHome& home, const std::vector<std::string>& args) {
  home.env["HOSTCLI_PLUGIN"] = ORVEL_BINARY;
  return Run(std::string(TOOLS_DIR) + "/hostcli", args, home.env);
}

TEST(HostStandIn, ListsTheModesCommandsAndPassesCommandLinesThrough) {
  TempHome home;
  home.WriteHostConfig({{"CloudName", "hoxa"}});
  auto help = RunHost(home, {});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("ov:  Plugin for Dravik Orvel (build 1905130650)"), std::string::npos);
  EXPECT_NE(help.out.find("   group-reset "), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("geo-clusters"), std::string::npos) << "private-only in public mode";

  auto unknown = RunHost(home, {"ov", "geo-clusters"});
  EXPECT_EQ(unknown.status, 3);
  EXPECT_NE(unknown.err.find("No help topic for 'geo-clusters'"), std::string::npos);

  auto usage = RunHost(home, {"ov", "topics", "--nope"});
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(usage.out.rfind("Incorrect Usage: flag provided but not defined: -nope\n", 0), 0u);

  EXPECT_EQ(RunHost(home, {"xx", "topics"}).status, 1);  // not the plug-in's namespace
}

}  // namespace
}  // namespace testing_orvel
