// `ov topics` and `ov topic` run in-process against stubbed admin API answers.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "command_fixture.h"
#include "sdk/terminal/color.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

// One page of names, announcing `last` pages in its Link header.
StubResponse NamesPage(const json& names, int last) {
  return {.status = 200,
          .body = names.dump(),
          .header = {{"Link",
                      {"<https://admin.example/admin/topics?page=1>; rel=\"first\", "
                       "<https://admin.example/admin/topics?page=" +
                       std::to_string(last) + ">; rel=\"last\""}}}};
}

json Partition(int id, const json& replicas, const json& inSync) {
  return {{"topic_name", "t"},
          {"partition_id", id},
          {"leader", replicas[0]},
          {"replicas", replicas},
          {"inSyncReplicas", inSync}};
}

StubResponse TopicDetail(const std::string& name, const json& partitions, const json& configs) {
  return {.status = 200,
          .body = json{{"name", name},
                       {"is_internal", false},
                       {"partition_count", partitions.size()},
                       {"replication_factor", 3},
                       {"partition_summaries", partitions},
                       {"configs", configs}}
                      .dump()};
}

class TopicsTest : public CommandTest {};

TEST_F(TopicsTest, PagesAreShownWhileTheAnswerIsYes) {
  http.Register("GET", "/admin/topics", {NamesPage({"a1", "a2"}, 3), NamesPage({"b1"}, 3)});
  auto r = Run({"topics"}, "\nn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Enter keeps the default yes; page 2 continues under an empty heading.
  EXPECT_EQ(r.out,
            "Topic name   \na1   \na2   \nShow next page? (2 of 3) [y/N] [Y/n]> \n"
            "   \nb1   \nShow next page? (3 of 3) [y/N] [Y/n]> n\nOK\n");
  const auto& requests = http.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].url.rfind("https://admin.example/admin/topics?", 0), 0u);
    EXPECT_EQ(requests[i].Query("page"), std::to_string(i + 1));
    EXPECT_EQ(requests[i].Query("mode"), "cli");
    EXPECT_EQ(requests[i].Query("per_page"), "<none>");
    EXPECT_EQ(requests[i].Header("Authorization"), "Bearer tok");
  }
}

TEST_F(TopicsTest, RefusedAnswerIsAskedAgainAndTheLastPageEndsWithOk) {
  http.Register("GET", "/admin/topics", {NamesPage({"a1"}, 2), NamesPage({"b1"}, 2)});
  auto r = Run({"topics"}, "maybe\nyes\n");
  EXPECT_EQ(r.out,
            "Topic name   \na1   \nShow next page? (2 of 2) [y/N] [Y/n]> maybe\n"
            "Please enter 'y', 'n', 'yes' or 'no'.\n"
            "Show next page? (2 of 2) [y/N] [Y/n]> yes\n   \nb1   \nOK\n");
  EXPECT_EQ(http.Requests().size(), 2u);
}

TEST_F(TopicsTest, SinglePageAndEmptyResult) {
  http.Register("GET", "/admin/topics", {NamesPage({"t1", "t2"}, 1), NamesPage(json::array(), 1)});
  EXPECT_EQ(Run({"topics", "--filter", "/t[12]/"}).out, "Topic name   \nt1   \nt2   \nOK\n");
  auto none = Run({"topics", "-f", "nomatch*"});
  EXPECT_EQ(none.out, "OK\nNo topics found.\n");
  EXPECT_EQ(none.err, "");
  ASSERT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(http.Requests()[0].Query("topic_filter"), "/t[12]/");
  EXPECT_EQ(http.Requests()[1].Query("topic_filter"), "nomatch*");
}

TEST_F(TopicsTest, SpeaksTheHostLanguage) {
  struct Case {
    const char* locale;
    const char* listing;
    const char* empty;
  } cases[] = {
      {"fr_FR", "Nom du topic   \nt1   \nOK\n", "OK\nAucun topic trouvé.\n"},
      {"ja_JP", "トピック名   \nt1   \nOK\n", "OK\nトピックが見つかりません。\n"},
  };
  for (const auto& c : cases) {
    HostConfig({{"CloudName", ""}, {"Locale", c.locale}});
    http.Register("GET", "/admin/topics", NamesPage({"t1"}, 1));
    EXPECT_EQ(Run({"topics"}).out, c.listing) << c.locale;
    http.Register("GET", "/admin/topics", NamesPage(json::array(), 1));
    EXPECT_EQ(Run({"topics"}).out, c.empty) << c.locale;
  }
}

TEST_F(TopicsTest, JsonIsOneRequestAndTheBodyOnly) {
  http.Register("GET", "/admin/topics", NamesPage({"a", "b"}, 3));
  auto r = Run({"topics", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\"a\",\"b\"]\n");
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].Query("page"), "1");
  EXPECT_EQ(http.Requests()[0].Query("per_page"), "1000");
}

TEST_F(TopicsTest, PositionalArgumentIsIncorrectUsageWithoutRequest) {
  auto r = Run({"topics", "extra"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "FAILED\nIncorrect usage.\n\n");
  EXPECT_EQ(r.out.rfind("NAME:\n   tarnix orvel topics - List the topics.\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("tarnix ov topics [--filter FILTER] [--internal] [--json]"),
            std::string::npos);
  EXPECT_TRUE(http.Requests().empty());
}

TEST_F(TopicsTest, InternalTopicsOnlyInPrivateMode) {
  http.Register("GET", "/admin/topics", NamesPage({"__consumer_offsets"}, 1));
  EXPECT_NE(Run({"topics", "--internal"}).out.find("__consumer_offsets"), std::string::npos);
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].Query("include_internal"), "true");

  PublicMode();
  auto refused = Run({"topics", "--internal"});
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.out.rfind("Incorrect Usage: ", 0), 0u) << refused.out;
  EXPECT_EQ(refused.out.find("--internal, -i"), std::string::npos) << refused.out;
  EXPECT_EQ(http.Requests().size(), 1u);

  EXPECT_EQ(Run({"topics"}).status, 0);
  ASSERT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(http.Requests()[1].Query("include_internal"), "<none>");
  EXPECT_EQ(http.Requests()[1].Header("Authorization"), iamToken);
}

TEST_F(TopicsTest, ListFailureIsReportedWithoutOk) {
  http.Register(
      "GET", "/admin/topics",
      {NamesPage({"a1"}, 2),
       {.status = 503, .body = R"({"error_code":503,"message":"Kafka is unavailable."})"}});
  auto r = Run({"topics"}, "y\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Topic name   \na1   \nShow next page? (2 of 2) [y/N] [Y/n]> y\n");
  EXPECT_EQ(r.err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 503. "
            "Kafka is unavailable.\n\n");
}

TEST_F(TopicsTest, TopicNameFromFlagElseFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // empty: the name-required failure and no request
  } cases[] = {
      {{"topic"}, ""},
      {{"topic", "a", "b"}, "a"},
      {{"topic", "--name", "c", "a"}, "c"},
      {{"topic", "a", "-n", "b"}, "b"},
  };
  for (const char* name : {"a", "b", "c"}) {
    http.Register("GET", std::string("/ui/topics/") + name,
                  TopicDetail(name, json::array(), json::array()));
  }
  std::size_t requestCount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.status, 0);
    if (c.shown.empty()) {
      EXPECT_EQ(r.err,
                "FAILED\nTopic name is required. Please specify the topic name, with or without "
                "a preceding '--name' flag.\n\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(http.Requests().size(), requestCount);
      continue;
    }
    ASSERT_EQ(http.Requests().size(), ++requestCount);
    EXPECT_EQ(http.Requests().back().path, "/ui/topics/" + c.shown);
    EXPECT_EQ(r.out.rfind("Details for topic " + c.shown + "\n", 0), 0u) << r.out;
  }
}

TEST_F(TopicsTest, DetailsWithoutConfigurationOverrides) {
  http.Register("GET", "/ui/topics/t",
                TopicDetail("t", {Partition(0, {0, 1, 2}, {0, 1, 2}), Partition(1, {1, 2, 0}, {1})},
                            json::array()));
  auto r = Run({"topic", "t"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Details for topic t\n"
            "Topic name   Internal?   Partition count   Replication factor   \n"
            "t            false       2                 3   \n"
            "\n"
            "Partition details for topic t\n"
            "Partition ID   Leader   Replicas   In-sync   \n"
            "0              0        [0 1 2]    [0 1 2]   \n"
            "1              1        [1 2 0]    [1]   \n"
            "\n"
            "No configuration parameters for topic t\n"
            "OK\n");
}

TEST_F(TopicsTest, DetailsWithConfigurationOverridesInPublicMode) {
  PublicMode();
  http.Register("GET", "/admin/topics/orders",
                TopicDetail("orders", json::array(),
                            {{{"name", "cleanup.policy"}, {"value", "compact"}},
                             {{"name", "retention.ms"}, {"value", "1000"}}}));
  auto r = Run({"topic", "orders"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      r.out.ends_with("\nConfiguration parameters for topic orders\n"
                      "Name             Value   \n"
                      "cleanup.policy   compact   \n"
                      "retention.ms     1000   \n"
                      "OK\n"))
      << r.out;
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].url, "https://admin.example/admin/topics/orders?mode=cli");
  EXPECT_EQ(http.Requests()[0].Header("Authorization"), iamToken);
}

TEST_F(TopicsTest, TopicJsonIsTheBodyOnlyAsReceived) {
  const std::string body = R"({"name":"t",  "odd":"100% <raw>"})";
  http.Register("GET", "/ui/topics/t", {.status = 200, .body = body});
  auto r = Run({"topic", "t", "--json"});
  EXPECT_EQ(r.out, body + "\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(TopicsTest, UnknownTopicIsAnAPIFailure) {
  http.Register(
      "GET", "/ui/topics/nope",
      {.status = 404, .body = R"({"error_code":404,"message":"Topic 'nope' does not exist."})"});
  auto r = Run({"topic", "nope"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 404. "
            "Topic 'nope' does not exist.\n\n");
}

TEST_F(TopicsTest, InSyncCellIsColouredByReplicaHealth) {
  const std::string green = "\x1b[32;1m", red = "\x1b[31;1m", yellow = "\x1b[33;1m";
  struct Case {
    json configs;
    json inSync;
    std::string colour;
  } cases[] = {
      {{{{"name", "min.insync.replicas"}, {"value", "2"}}}, {0, 1, 2}, green},
      {{{{"name", "min.insync.replicas"}, {"value", "2"}}}, {0, 1}, yellow},
      {{{{"name", "min.insync.replicas"}, {"value", "2"}}}, {0}, red},
      {json::array(), {0}, yellow},
      {{{{"name", "min.insync.replicas"}, {"value", "two"}}}, {0}, yellow},  // no minimum
  };
  sdk::terminal::SetColorsEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inSync.dump() + c.configs.dump());
    http.Register("GET", "/ui/topics/t",
                  TopicDetail("t", json::array({Partition(0, {0, 1, 2}, c.inSync)}), c.configs));
    auto r = Run({"topic", "t"});
    std::string cell = c.inSync.dump();
    std::replace(cell.begin(), cell.end(), ',', ' ');
    EXPECT_NE(r.out.find("[0 1 2]    " + c.colour + cell + "\x1b[0m"), std::string::npos)
        << testing::PrintToString(r.out);
  }
  sdk::terminal::SetColorsEnabled(false);
}

TEST_F(TopicsTest, CommandBeforeInitIsAConfigurationProblem) {
  StoreSettings(json::object());
  auto r = Run({"topic", "t"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with("FAILED\nThere was a problem with the plugin configuration:\n"))
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(http.Requests().empty());
}

}  // namespace
}  // namespace testing_orvel
