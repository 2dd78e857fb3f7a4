// `ov topics` and `ov topic` as the host runs them: the real executable against the admin API
// stand-in, in private and public mode.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"
#include "rcapi/server.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

// A bearer token whose expiry is far away (2100), so the login check never refreshes it.
std::string LongLivedIAMToken() { return "Bearer " + rcapi::MakeJWT(R"({"exp":4102444800})"); }

class TopicsTest : public testing::Test {
 protected:
  void Start(int seed) {
    server_ = std::make_unique<adminapi::Server>(adminapi::Options{.seed = seed});
    ASSERT_EQ(server_->Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_->URL()}});
  }
  void Private() { home_.WriteTarnix({{"access-token", "tok"}}, json::object()); }
  void Public() { home_.WriteHostConfig({{"CloudName", "hoxa"}, {"IAMToken", iamToken_}}); }

  // Creates a topic of one partition on brokers [0 1 2] through the stand-in's own API.
  void CreateTopic(const std::string& name, const json& configs) {
    json body = {{"name", name}, {"partition_count", 1}, {"replication_factor", 3}};
    if (!configs.empty()) body["configs"] = configs;
    httplib::Client client(server_->URL());
    auto res = client.Post("/admin/topics", body.dump(), "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 202);
  }

  std::vector<adminapi::RecordedRequest> Requests() { return server_->Requests(); }

  TempHome home_;
  std::unique_ptr<adminapi::Server> server_;
  std::string iamToken_ = LongLivedIAMToken();
};

std::string QueryValue(const adminapi::RecordedRequest& r, const std::string& key) {
  auto it = r.query.find(key);
  return it == r.query.end() ? "<none>" : it->second;
}

TEST_F(TopicsTest, PagesAreShownWhileTheAnswerIsYes) {
  Start(45);  // three pages of 20
  Private();
  auto r = RunOrvel(home_, {"topics"}, "\nn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("Topic name   \ndemo-topic-01   \n", 0), 0u) << r.out;
  // Enter keeps the default yes; page 2 continues under an empty heading.
  EXPECT_NE(r.out.find("demo-topic-20   \nShow next page? (2 of 3) [y/N] [Y/n]> \n"
                       "   \ndemo-topic-21   \n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(r.out.ends_with("demo-topic-40   \nShow next page? (3 of 3) [y/N] [Y/n]> n\nOK\n"))
      << r.out;

  auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].path, "/admin/topics");
    EXPECT_EQ(QueryValue(requests[i], "page"), std::to_string(i + 1));
    EXPECT_EQ(QueryValue(requests[i], "mode"), "cli");
    EXPECT_EQ(QueryValue(requests[i], "per_page"), "<none>");
    EXPECT_EQ(requests[i].Header("authorization"), "Bearer tok");
  }
}

TEST_F(TopicsTest, RefusedAnswerIsAskedAgain) {
  Start(25);
  Private();
  auto r = RunOrvel(home_, {"topics"}, "maybe\nyes\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[Y/n]> maybe\nPlease enter 'y', 'n', 'yes' or 'no'.\n"
                       "Show next page? (2 of 2) [y/N] [Y/n]> yes\n   \ndemo-topic-21   \n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(r.out.ends_with("demo-topic-25   \nOK\n")) << r.out;
}

TEST_F(TopicsTest, SinglePageAndEmptyResult) {
  Start(3);
  Private();
  auto one = RunOrvel(home_, {"topics", "--filter", "/demo-topic-[12]/"});
  EXPECT_EQ(one.out, "Topic name   \ndemo-topic-1   \ndemo-topic-2   \nOK\n");
  auto none = RunOrvel(home_, {"topics", "-f", "nomatch*"});
  EXPECT_EQ(none.out, "OK\nNo topics found.\n");
  EXPECT_EQ(none.err, "");

  auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(QueryValue(requests[0], "topic_filter"), "/demo-topic-[12]/");
  EXPECT_EQ(QueryValue(requests[1], "topic_filter"), "nomatch*");
}

TEST_F(TopicsTest, SpeaksTheHostLanguage) {
  Start(3);
  Private();
  struct Case {
    const char* locale;
    const char* listing;
    const char* empty;
  } cases[] = {
      {"fr_FR", "Nom du topic   \ndemo-topic-1   \n", "OK\nAucun topic trouvé.\n"},
      {"ja_JP", "トピック名   \ndemo-topic-1   \n", "OK\nトピックが見つかりません。\n"},
  };
  for (const auto& c : cases) {
    home_.WriteHostConfig({{"CloudName", ""}, {"Locale", c.locale}});
    auto one = RunOrvel(home_, {"topics", "--filter", "demo-topic-1"});
    EXPECT_EQ(one.out, std::string(c.listing) + "OK\n") << c.locale;
    EXPECT_EQ(RunOrvel(home_, {"topics", "-f", "nomatch*"}).out, c.empty) << c.locale;
  }
}

TEST_F(TopicsTest, JsonIsOneRequestAndTheBodyOnly) {
  Start(45);
  Private();
  auto r = RunOrvel(home_, {"topics", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.out.ends_with("]\n")) << r.out;
  EXPECT_EQ(json::parse(r.out).size(), 45u);  // all of them, and nothing but the body

  auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(QueryValue(requests[0], "page"), "1");
  EXPECT_EQ(QueryValue(requests[0], "per_page"), "1000");
}

TEST_F(TopicsTest, PositionalArgumentIsIncorrectUsageWithoutRequest) {
  Start(3);
  Private();
  auto r = RunOrvel(home_, {"topics", "extra"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "FAILED\nIncorrect usage.\n\n");
  EXPECT_EQ(r.out.rfind("NAME:\n   tarnix orvel topics - List the topics.\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("tarnix ov topics [--filter FILTER] [--internal] [--json]"),
            std::string::npos);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(TopicsTest, InternalTopicsOnlyInPrivateMode) {
  Start(3);
  Private();
  auto internal = RunOrvel(home_, {"topics", "--internal"});
  EXPECT_NE(internal.out.find("__consumer_offsets"), std::string::npos) << internal.out;
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(QueryValue(Requests()[0], "include_internal"), "true");

  Public();
  auto refused = RunOrvel(home_, {"topics", "--internal"});
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.out.rfind("Incorrect Usage: ", 0), 0u) << refused.out;
  EXPECT_EQ(refused.out.find("--internal, -i"), std::string::npos) << refused.out;
  EXPECT_EQ(Requests().size(), 1u);

  auto listed = RunOrvel(home_, {"topics"});
  EXPECT_EQ(listed.out, "Topic name   \ndemo-topic-1   \ndemo-topic-2   \ndemo-topic-3   \nOK\n")
      << listed.err;
  auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(QueryValue(requests[1], "include_internal"), "<none>");
  EXPECT_EQ(requests[1].Header("authorization"), iamToken_);
}

TEST_F(TopicsTest, ListFailureIsReportedWithoutOk) {
  Start(3);
  Private();
  server_->Inject({.method = "GET",
                   .path = "/admin/topics",
                   .status = 503,
                   .body = R"({"error_code":503,"message":"Kafka is unavailable."})"});
  auto r = RunOrvel(home_, {"topics"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("FAILED\nOrvel API request failed:\n")) << r.err;
  EXPECT_NE(r.err.find("Kafka is unavailable."), std::string::npos) << r.err;
}

TEST_F(TopicsTest, TopicNameFromFlagElseFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // empty: the name-required failure and no request
  } cases[] = {
      {{"topic"}, ""},
      {{"topic", "demo-topic-1", "demo-topic-2"}, "demo-topic-1"},
      {{"topic", "--name", "demo-topic-3", "demo-topic-1"}, "demo-topic-3"},
      {{"topic", "demo-topic-1", "-n", "demo-topic-2"}, "demo-topic-2"},
  };
  Start(3);
  Private();
  std::size_t requestCount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = RunOrvel(home_, c.args);
    EXPECT_EQ(r.status, 0);
    auto requests = Requests();
    if (c.shown.empty()) {
      EXPECT_EQ(r.err,
                "FAILED\nTopic name is required. Please specify the topic name, with or without "
                "a preceding '--name' flag.\n\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(requests.size(), requestCount);
      continue;
    }
    ASSERT_EQ(requests.size(), ++requestCount);
    EXPECT_EQ(requests.back().target, "/ui/topics/" + c.shown);
    EXPECT_EQ(r.out.rfind("Details for topic " + c.shown + "\n", 0), 0u) << r.out;
  }
}

TEST_F(TopicsTest, DetailsWithoutConfigurationOverrides) {
  Start(3);
  Private();
  auto r = RunOrvel(home_, {"topic", "demo-topic-2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Details for topic demo-topic-2\n"
            "Topic name     Internal?   Partition count   Replication factor   \n"
            "demo-topic-2   false       3                 3   \n"
            "\n"
            "Partition details for topic demo-topic-2\n"
            "Partition ID   Leader   Replicas   In-sync   \n"
            "0              0        [0 1 2]    [0 1 2]   \n"
            "1              1        [1 2 0]    [1 2 0]   \n"
            "2              2        [2 0 1]    [2 0 1]   \n"
            "\n"
            "No configuration parameters for topic demo-topic-2\n"
            "OK\n");
}

TEST_F(TopicsTest, DetailsWithConfigurationOverridesInPublicMode) {
  Start(0);
  CreateTopic("orders", {{{"name", "retention.ms"}, {"value", "1000"}},
                         {{"name", "cleanup.policy"}, {"value", "compact"}}});
  Public();
  auto r = RunOrvel(home_, {"topic", "orders"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      r.out.ends_with("\nConfiguration parameters for topic orders\n"
                      "Name             Value   \n"
                      "cleanup.policy   compact   \n"
                      "retention.ms     1000   \n"
                      "OK\n"))
      << r.out;
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests()[1].target, "/admin/topics/orders?mode=cli");
  EXPECT_EQ(Requests()[1].Header("authorization"), iamToken_);
}

TEST_F(TopicsTest, TopicJsonIsTheBodyOnly) {
  Start(3);
  Private();
  auto r = RunOrvel(home_, {"topic", "demo-topic-1", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  json body = json::parse(r.out);
  EXPECT_EQ(body["name"], "demo-topic-1");
  EXPECT_EQ(body["partition_summaries"].size(), 3u);
}

TEST_F(TopicsTest, UnknownTopicIsAnAPIFailure) {
  Start(3);
  Private();
  auto r = RunOrvel(home_, {"topic", "nope"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("FAILED\nOrvel API request failed:\n")) << r.err;
  EXPECT_NE(r.err.find("Topic 'nope' does not exist."), std::string::npos) << r.err;
}

TEST_F(TopicsTest, InSyncCellIsColouredByReplicaHealth) {
  const std::string green = "\x1b[32;1m", red = "\x1b[31;1m", yellow = "\x1b[33;1m";
  struct Case {
    const char* minInSync;  // nullptr: no such override
    std::vector<int> downBrokers;
    std::string inSync;
    std::string colour;
  } cases[] = {
      {"2", {}, "[0 1 2]", green},      {"2", {2}, "[0 1]", yellow},    {"2", {1, 2}, "[0]", red},
      {nullptr, {1, 2}, "[0]", yellow}, {"two", {1, 2}, "[0]", yellow},  // not a number: no minimum
  };
  Start(0);
  Private();
  home_.env["HOXA_COLOR"] = "true";
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "t" + std::to_string(n++);
    SCOPED_TRACE(name);
    CreateTopic(name, c.minInSync
                          ? json::array({{{"name", "min.insync.replicas"}, {"value", c.minInSync}}})
                          : json::array());
    for (int b = 0; b < 3; ++b) server_->SetBrokerOnline(b, true);
    for (int b : c.downBrokers) server_->SetBrokerOnline(b, false);
    auto r = RunOrvel(home_, {"topic", name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[0 1 2]    " + c.colour + c.inSync + "\x1b[0m   \n"), std::string::npos)
        << r.out;
  }
}

TEST_F(TopicsTest, StoredAddressWithoutPrivateConfigurationEndsWithStatusOne) {
  Start(3);
  struct Case {
    const char* name;
    std::function<void()> prepare;
  } cases[] = {{"missing", [] {}}, {"empty", [this] {
                                      std::filesystem::create_directories(home_.TarnixDir());
                                      std::ofstream(home_.TarnixDir() / "tarnix.json");
                                      std::ofstream(home_.TarnixDir() / "config.json");
                                    }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    auto r = RunOrvel(home_, {"topics"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.err.starts_with("FAILED\nThere was a problem loading the local Tarnis configuration:\n"))
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(TopicsTest, CommandBeforeInitIsAConfigurationProblem) {
  Private();
  auto r = RunOrvel(home_, {"topic", "demo-topic-1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with("FAILED\nThere was a problem with the plugin configuration:\n"))
      << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace testing_orvel
