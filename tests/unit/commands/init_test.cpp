// `ov init` run in-process: what its flags are in each mode.
#include <gtest/gtest.h>

#include "command_fixture.h"

namespace testing_orvel {
namespace {

class InitTest : public CommandTest {};

// On the public cloud there is no Kubernetes namespace or Helm release to give: either flag is
// a usage error, and nothing runs (no request, no token refresh, nothing stored).
TEST_F(InitTest, PublicModeRefusesThePrivateFlags) {
  PublicMode();
  StoreSettings({{"api-url", "https://earlier.example"}});
  for (const char* flag : {"--namespace", "-n", "--helm-release", "-r"}) {
    SCOPED_TRACE(flag);
    auto r = Run({"init", flag, "x", "--api-url", "https://admin.example"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Incorrect Usage: flag provided but not defined: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--instance-name value, -i value"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_TRUE(http.Requests().empty());
  EXPECT_EQ(testing_support::ReadFile(Home() / "hoxa" / "plugins" / "orvel" / "config.json"),
            R"({"api-url":"https://earlier.example"})");
}

}  // namespace
}  // namespace testing_orvel
