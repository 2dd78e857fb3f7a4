// The access management commands as the host runs them: the real executable against the
// stand-in of the platform's access management services, over real HTTP, with the request
// trace on. What each command prints for each answer is tested in-process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "iamapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class IamProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server_.Start(), std::nullopt);
    home_.WriteHostConfig({{"CloudName", ""}, {"Trace", (home_.root() / "trace.log").string()}});
    home_.WriteTarnix({{"APIEndpoint", server_.URL()}, {"cluster-name", "c1"}},
                      {{"access-token", "platform-token"}});
    home_.WriteSettings(
        {{"api-url", "https://127.0.0.1:1"}, {"namespace", "kafka"}, {"helm-release", "demo"}});
  }

  iamapi::Server server_{{.accessToken = "platform-token", .teams = {"ops"}}};
  TempHome home_;
};

// The key reaches the final table and nothing else: not the trace, not the settings, not
// what the later commands print.
TEST_F(IamProcessTest, ACreatedServiceIDIsListedAndShownAndItsKeyIsShownOnce) {
  auto created = RunOrvel(home_, {"iam-service-id-create", "app", "-r", "editor", "-t", "t1"});
  ASSERT_EQ(created.status, 0) << created.err;
  const std::string marker = "API key   ";
  std::size_t row = created.out.rfind(marker);
  ASSERT_NE(row, std::string::npos) << created.out;
  std::string key = created.out.substr(row + marker.size());
  key = key.substr(0, key.find(' '));
  ASSERT_GE(key.size(), 16u) << created.out;
  EXPECT_TRUE(created.out.ends_with(marker + key + "   \nOK\n")) << created.out;
  EXPECT_EQ(created.out.find(key), row + marker.size());

  auto listed = RunOrvel(home_, {"iam-service-ids"});
  EXPECT_NE(listed.out.find("Service IDs bound to crn:v1:tarnis:private:orvel:c1:n/kafka:r/demo::"),
            std::string::npos)
      << listed.out << listed.err;
  EXPECT_NE(listed.out.find("app"), std::string::npos);
  auto shown = RunOrvel(home_, {"iam-service-id", "app"});
  EXPECT_NE(shown.out.find("Editor   kafka       r/demo             topic           t1"),
            std::string::npos)
      << shown.out << shown.err;
  EXPECT_NE(shown.out.find("\nAPI keys\n"), std::string::npos) << shown.out;
  EXPECT_TRUE(shown.out.ends_with("OK\n"));

  std::string trace = ReadFile(home_.root() / "trace.log");
  EXPECT_NE(trace.find("\"apiKey\":\"[PRIVATE DATA HIDDEN]\""), std::string::npos) << trace;
  for (const std::string& text : {created.err, listed.out, listed.err, shown.out, shown.err, trace,
                                  ReadFile(home_.SettingsFile())}) {
    EXPECT_EQ(text.find(key), std::string::npos) << text;
  }
  // The scope went out encoded twice and came back to the namespace.
  bool scoped = false;
  for (const auto& r : server_.Requests()) {
    scoped = scoped || r.target.starts_with("/iam-pap/acms/v1/scopes/n%252fkafka/service_ids/iam-");
  }
  EXPECT_TRUE(scoped);
}

TEST_F(IamProcessTest, StatusLineOfARealRefusalAndTheTeamResources) {
  auto missing = RunOrvel(home_, {"iam-add-release-to-team", "-t", "nobody"});
  EXPECT_EQ(missing.err, "FAILED\nIAM team not found.\n\n");
  auto added = RunOrvel(home_, {"iam-add-release-to-team", "-t", "ops"});
  EXPECT_EQ(added.out, "Orvel release successfully added to IAM team.\nOK\n") << added.err;
  ASSERT_EQ(server_.TeamResources().size(), 2u);
  EXPECT_EQ(json::parse(server_.TeamResources()[1].body)["serviceInstance"], "r/demo");

  home_.WriteTarnix({{"APIEndpoint", server_.URL()}, {"cluster-name", "c1"}},
                    {{"access-token", "stale"}});
  auto refused = RunOrvel(home_, {"iam-service-ids"});
  EXPECT_EQ(refused.err, "FAILED\nOrvel API request failed:\n401 Unauthorized\n\n");
}

TEST(IamStandIn, AnswersHelpWithItsOptions) {
  auto r = testing_orvel::Run(std::string(TOOLS_DIR) + "/iamapi", {"--help"}, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--access-token T"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace testing_orvel
