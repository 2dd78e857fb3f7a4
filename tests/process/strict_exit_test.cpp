// ORVEL_STRICT_EXIT=true: scripts can tell a printed failure and a usage error from success by
// the exit status; without it the host family's statuses stay.
#include <gtest/gtest.h>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

TEST(StrictExit, FailuresAndUsageErrorsGetTheirOwnStatus) {
  adminapi::Server server(adminapi::Options{.seed = 3});
  ASSERT_EQ(server.Start(), std::nullopt);
  TempHome home;
  home.WriteSettings({{"api-url", server.URL()}});
  home.WriteTarnix({{"access-token", "tok"}}, nlohmann::json::object());

  struct Case {
    std::vector<std::string> args;
    int strict;
    int plain;
  } cases[] = {
      {{"topic", "--name", "demo-topic-1"}, 0, 0},
      {{"topic", "--name", "missing"}, 1, 0},  // "FAILED" from the admin API's answer
      {{"topic"}, 2, 0},                       // no subject
      {{"topics", "extra"}, 2, 0},             // an argument a list command does not take
      {{"topics", "--bogus"}, 2, 0},           // undefined flag
      {{"topics", "--filter"}, 2, 0},          // flag without its value
      {{"nope"}, 3, 3},                        // the parser's own status stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    home.env.erase("ORVEL_STRICT_EXIT");
    auto plain = RunOrvel(home, c.args);
    home.env["ORVEL_STRICT_EXIT"] = "true";
    auto strict = RunOrvel(home, c.args);
    EXPECT_EQ(strict.status, c.strict) << strict.out << strict.err;
    EXPECT_EQ(plain.status, c.plain) << plain.out << plain.err;
    EXPECT_EQ(strict.out, plain.out);
    EXPECT_EQ(strict.err, plain.err);
  }

  // Only "true" asks for strict statuses.
  home.env["ORVEL_STRICT_EXIT"] = "1";
  EXPECT_EQ(RunOrvel(home, {"topic", "--name", "missing"}).status, 0);
}

}  // namespace
}  // namespace testing_orvel
