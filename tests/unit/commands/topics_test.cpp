// The topic commands run in-process against stubbed admin API answers.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "command_fixture.h"
#include "sdk/terminal/color.h"
#include "temp_files_and_env.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

// One page of names, announcing `last` pages in its Link header.
StubResponse NamesPage(const json& names, int last) {
  // Answers with status 200, the names as a JSON array body, and a Link header whose rel="last"
  // URL carries page=`last`. The tests see that number as the page total, for example
  // NamesPage({"a1","a2"}, 3) leads to the prompt "(2 of 3)" and to the "page 1 of 3" note under
  // --json.
  return {.status = 200,
          .body = names.dump(),
          .header = {{"Link",
                      {"<https://admin.example/admin/topics?page=1>; rel=\"first\", "
                       "<https://admin.example/admin/topics?page=" +
                       std::to_string(last) + ">; rel=\"last\""}}}};
}

// Builds one partition summary whose leader is always the first replica, so Partition(1, {1, 2,
// 0}, {1}) shows leader 1. The topic_name is fixed to "t" whatever topic the detail is for.
json Partition(int id, const json& replicas, const json& inSync) {
  return {{"topic_name", "t"},
          {"partition_id", id},
          {"leader", replicas[0]},
          {"replicas", replicas},
          {"inSyncReplicas", inSync}};
}

// Keys in the order the server writes them: the configurations after the partitions.
StubResponse TopicDetail(const std::string& name, const json& partitions, const json& configs) {
  // ordered_json keeps the insertion order, so "configs" comes after "partition_summaries" in the
  // body. The multi-row colour test depends on that order. partition_count follows the number of
  // partitions given, while replication_factor is always 3.
  return {.status = 200,
          .body = nlohmann::ordered_json{{"name", name},
                                         {"is_internal", false},
                                         {"partition_count", partitions.size()},
                                         {"replication_factor", 3},
                                         {"partition_summaries", partitions},
                                         {"configs", configs}}
                      .dump()};
}

// Adds nothing to CommandTest; every test uses its stub `http`, `Run` and mode helpers.
class TopicsTest : public CommandTest {};

// Pages are fetched one at a time: page 1 is fetched, the question is asked, page 2 is fetched
// only after the answer, and "n" stops before page 3 is requested.
TEST_F(TopicsTest, PagesAreShownWhileTheAnswerIsYes) {
  // The listed answers are served one per request, in order, so the second request gets the page
  // with "b1".
  http.Register("GET", "/admin/topics", {NamesPage({"a1", "a2"}, 3), NamesPage({"b1"}, 3)});
  // The second argument is what the prompts read: an empty line (taking the default) and then "n".
  auto r = Run({"topics"}, "\nn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Enter keeps the default yes; page 2 continues under an empty heading.
  EXPECT_EQ(r.out,
            "Topic name   \na1   \na2   \nShow next page? (2 of 3) [y/N] [Y/n]> \n"
            "   \nb1   \nShow next page? (3 of 3) [y/N] [Y/n]> n\nOK\n");
  // Exactly two requests prove that refusing page 3 sent nothing more.
  const auto& requests = http.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    // rfind with position 0 only matches at the start, so this is a prefix check on the URL.
    EXPECT_EQ(requests[i].url.rfind("https://admin.example/admin/topics?", 0), 0u);
    EXPECT_EQ(requests[i].Query("page"), std::to_string(i + 1));
    EXPECT_EQ(requests[i].Query("mode"), "cli");
    // Without --json no page size is sent; compare the "1000" that --json sends.
    EXPECT_EQ(requests[i].Query("per_page"), "<none>");
    EXPECT_EQ(requests[i].Header("Authorization"), "Bearer tok");
  }
}

// An answer other than y/n/yes/no prints the hint and repeats the same question. The last page
// asks nothing and ends with OK.
TEST_F(TopicsTest, RefusedAnswerIsAskedAgainAndTheLastPageEndsWithOk) {
  http.Register("GET", "/admin/topics", {NamesPage({"a1"}, 2), NamesPage({"b1"}, 2)});
  auto r = Run({"topics"}, "maybe\nyes\n");
  EXPECT_EQ(r.out,
            "Topic name   \na1   \nShow next page? (2 of 2) [y/N] [Y/n]> maybe\n"
            "Please enter 'y', 'n', 'yes' or 'no'.\n"
            "Show next page? (2 of 2) [y/N] [Y/n]> yes\n   \nb1   \nOK\n");
  // The refused answer costs no extra request; only the two pages are fetched.
  EXPECT_EQ(http.Requests().size(), 2u);
}

// Both filters reach topic_filter verbatim, whether they look like a pattern in slashes or a
// wildcard. An empty page prints OK before "No topics found." and no heading.
TEST_F(TopicsTest, SinglePageAndEmptyResult) {
  // The two answers are spread over two separate Runs, since the registration outlives a single
  // run.
  http.Register("GET", "/admin/topics", {NamesPage({"t1", "t2"}, 1), NamesPage(json::array(), 1)});
  EXPECT_EQ(Run({"topics", "--filter", "/t[12]/"}).out, "Topic name   \nt1   \nt2   \nOK\n");
  auto none = Run({"topics", "-f", "nomatch*"});
  EXPECT_EQ(none.out, "OK\nNo topics found.\n");
  EXPECT_EQ(none.err, "");
  ASSERT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(http.Requests()[0].Query("topic_filter"), "/t[12]/");
  EXPECT_EQ(http.Requests()[1].Query("topic_filter"), "nomatch*");
}

// The Locale in the host configuration changes both the heading and the empty-result message.
// CloudName "" is the same setting Mode(false) uses for the non-public platform.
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
    // Each case sets the host configuration again before its runs.
    HostConfig({{"CloudName", ""}, {"Locale", c.locale}});
    // Each Run gets its own single-answer registration, so the listing and the empty case do not
    // share pages.
    http.Register("GET", "/admin/topics", NamesPage({"t1"}, 1));
    EXPECT_EQ(Run({"topics"}).out, c.listing) << c.locale;
    http.Register("GET", "/admin/topics", NamesPage(json::array(), 1));
    EXPECT_EQ(Run({"topics"}).out, c.empty) << c.locale;
  }
}

// Standard output is the body whatever the page count; the error stream says when more pages
// of 1000 exist, and only then.
TEST_F(TopicsTest, JsonIsOneRequestAndTheBodyOnly) {
  // The page with last=3 makes the command print the note naming page 1 of 3.
  http.Register("GET", "/admin/topics", NamesPage({"a", "b"}, 3));
  // --json prints the first page body even though two more pages exist.
  auto r = Run({"topics", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\"a\",\"b\"]\n");
  EXPECT_EQ(r.err,
            "This is page 1 of 3 (1000 topics a page). To list every topic, run the command "
            "without '--json'; with its input from /dev/null it shows every page without "
            "asking.\n");
  // One request only: --json never pages, and it asks for page 1 with 1000 per page, which matches
  // the note's "1000 topics a page".
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].Query("page"), "1");
  EXPECT_EQ(http.Requests()[0].Query("per_page"), "1000");

  // With a last page of 1 the note is omitted and stderr stays empty.
  http.Register("GET", "/admin/topics", NamesPage({"a", "b"}, 1));
  auto single = Run({"topics", "--json"});
  EXPECT_EQ(single.out, "[\"a\",\"b\"]\n");
  EXPECT_EQ(single.err, "");
}

// A stray positional argument fails before any request and prints the command help on stdout. The
// exit status stays 0 even though FAILED is reported.
TEST_F(TopicsTest, PositionalArgumentIsIncorrectUsageWithoutRequest) {
  auto r = Run({"topics", "extra"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "FAILED\nIncorrect usage.\n\n");
  // The help must start with the NAME section; the usage line is only checked for presence.
  EXPECT_EQ(r.out.rfind("NAME:\n   tarnix orvel topics - List the topics.\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("tarnix ov topics [--filter FILTER] [--internal] [--json]"),
            std::string::npos);
  EXPECT_TRUE(http.Requests().empty());
}

// In the non-public mode --internal is sent as include_internal=true.
TEST_F(TopicsTest, InternalTopicsOnlyInPrivateMode) {
  http.Register("GET", "/admin/topics", NamesPage({"__consumer_offsets"}, 1));
  EXPECT_NE(Run({"topics", "--internal"}).out.find("__consumer_offsets"), std::string::npos);
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].Query("include_internal"), "true");

  // PublicMode stays in force for the rest of this test.
  PublicMode();
  auto refused = Run({"topics", "--internal"});
  EXPECT_EQ(refused.status, 0);
  // In public mode --internal is an unknown flag: usage text goes to stdout, and the help it shows
  // does not list the flag.
  EXPECT_EQ(refused.out.rfind("Incorrect Usage: ", 0), 0u) << refused.out;
  EXPECT_EQ(refused.out.find("--internal, -i"), std::string::npos) << refused.out;
  // The count stays at 1, so the refused run sent nothing.
  EXPECT_EQ(http.Requests().size(), 1u);

  EXPECT_EQ(Run({"topics"}).status, 0);
  ASSERT_EQ(http.Requests().size(), 2u);
  // A plain listing in public mode sends no include_internal, and it authorizes with iamToken
  // instead of "Bearer tok".
  EXPECT_EQ(http.Requests()[1].Query("include_internal"), "<none>");
  EXPECT_EQ(http.Requests()[1].Header("Authorization"), iamToken);
}

// Page 1 is already printed when page 2 fails, so stdout keeps the first page and the prompt.
// stderr carries the server's message, and no OK appears.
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

// The --name/-n flag wins over positionals wherever it appears; otherwise the first positional is
// used and the rest are ignored. Without either, the command fails and sends nothing.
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
  // Each name is registered with one answer and is requested exactly once across the cases (a,
  // then c, then b).
  for (const char* name : {"a", "b", "c"}) {
    http.Register("GET", std::string("/ui/topics/") + name,
                  TopicDetail(name, json::array(), json::array()));
  }
  // Requests accumulate across Runs, so the expected total is tracked here and bumped only for
  // cases that send.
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
    // The increment happens before the comparison, so the expected count includes this case's
    // request.
    ASSERT_EQ(http.Requests().size(), ++requestCount);
    EXPECT_EQ(http.Requests().back().path, "/ui/topics/" + c.shown);
    EXPECT_EQ(r.out.rfind("Details for topic " + c.shown + "\n", 0), 0u) << r.out;
  }
}

// Each column is padded to its longest cell plus three spaces, except the last column, which gets
// only three trailing spaces. For example, "Topic name" (10 characters) gives a 13-wide column, so
// "t" is followed by 12 spaces. Broker lists print space-separated inside brackets.
TEST_F(TopicsTest, DetailsWithoutConfigurationOverrides) {
  http.Register("GET", "/ui/topics/t",
                TopicDetail("t", {Partition(0, {0, 1, 2}, {0, 1, 2}), Partition(1, {1, 2, 0}, {1})},
                            json::array()));
  auto r = Run({"topic", "t"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With no configs the third section is the single "No configuration parameters" line, followed
  // by OK.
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

// Broker ids at both int64 extremes must print exactly, and an empty in-sync list must print as
// "[]".
TEST_F(TopicsTest, BrokerIdsOfEveryLengthAndNone) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // The leader is the first replica, so the Leader column holds kMin, which widens that column to
  // its 20 characters plus 3.
  http.Register("GET", "/ui/topics/t",
                TopicDetail("t", json::array({Partition(0, {kMin, kMax, kMin}, json::array())}),
                            json::array()));
  auto r = Run({"topic", "t"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n0              -9223372036854775808   "
                       "[-9223372036854775808 9223372036854775807 -9223372036854775808]   []   \n"),
            std::string::npos)
      << r.out;
}

// Public mode reads /admin/topics/NAME?mode=cli instead of /ui/topics/NAME, with the iamToken
// header. The configs are listed in the order received.
TEST_F(TopicsTest, DetailsWithConfigurationOverridesInPublicMode) {
  PublicMode();
  http.Register("GET", "/admin/topics/orders",
                TopicDetail("orders", json::array(),
                            {{{"name", "cleanup.policy"}, {"value", "compact"}},
                             {{"name", "retention.ms"}, {"value", "1000"}}}));
  auto r = Run({"topic", "orders"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The Name column is 17 wide: "cleanup.policy" (14) plus three spaces.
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

// With --json the body is printed byte for byte, keeping the double space and the odd characters,
// followed by a newline.
TEST_F(TopicsTest, TopicJsonIsTheBodyOnlyAsReceived) {
  const std::string body = R"({"name":"t",  "odd":"100% <raw>"})";
  http.Register("GET", "/ui/topics/t", {.status = 200, .body = body});
  auto r = Run({"topic", "t", "--json"});
  EXPECT_EQ(r.out, body + "\n");
  EXPECT_EQ(r.err, "");
}

// A 404 for an unknown topic is reported on stderr as an API failure with the server's message;
// stdout stays empty.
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

// With min.insync.replicas of 2 and three replicas, three in sync is green, two is yellow and one
// is red. Without a usable minimum (none given, or a non-number such as "two"), one in-sync
// replica is yellow, not red.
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
  // Colours are a global switch, so it is turned off again after the loop.
  sdk::terminal::SetColorsEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inSync.dump() + c.configs.dump());
    http.Register("GET", "/ui/topics/t",
                  TopicDetail("t", json::array({Partition(0, {0, 1, 2}, c.inSync)}), c.configs));
    auto r = Run({"topic", "t"});
    // dump() writes "[0,1,2]"; replacing the commas gives the printed "[0 1 2]". The colour must
    // wrap that cell exactly, with the reset right after it.
    std::string cell = c.inSync.dump();
    std::replace(cell.begin(), cell.end(), ',', ' ');
    EXPECT_NE(r.out.find("[0 1 2]    " + c.colour + cell + "\x1b[0m"), std::string::npos)
        << testing::PrintToString(r.out);
  }
  sdk::terminal::SetColorsEnabled(false);
}

// The minimum sits after the partitions in the body, yet every row, including those before it, is
// coloured against it.
TEST_F(TopicsTest, InSyncColoursOfManyRowsFollowTheMinimumReadAfterThem) {
  const std::string green = "\x1b[32;1m", red = "\x1b[31;1m", yellow = "\x1b[33;1m";
  http.Register("GET", "/ui/topics/t",
                TopicDetail("t",
                            {Partition(0, {0, 1, 2}, {0, 1, 2}), Partition(1, {1, 2, 0}, {1, 2}),
                             Partition(2, {2, 0, 1}, {2}), Partition(3, {0, 1, 2}, {0, 1, 2})},
                            {{{"name", "min.insync.replicas"}, {"value", "2"}}}));
  sdk::terminal::SetColorsEnabled(true);
  auto r = Run({"topic", "t"});
  // Colours go off before any ASSERT, because an ASSERT returns early and would otherwise leave
  // them on for later tests.
  sdk::terminal::SetColorsEnabled(false);
  // Each search starts just past the previous match, so the four cells must appear in row order.
  // The "]    " prefix anchors each match to the cell that follows the Replicas column.
  std::size_t at = 0;
  for (const std::string& cell :
       {green + "[0 1 2]", yellow + "[1 2]", red + "[2]", green + "[0 1 2]"}) {
    at = r.out.find("]    " + cell + "\x1b[0m", at);
    ASSERT_NE(at, std::string::npos) << cell << " in order in " << testing::PrintToString(r.out);
    ++at;
  }
}

TEST_F(TopicsTest, CommandBeforeInitIsAConfigurationProblem) {
  // Stored settings without any values make the command fail as a configuration problem before any
  // request is sent.
  StoreSettings(json::object());
  auto r = Run({"topic", "t"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with("FAILED\nThere was a problem with the plugin configuration:\n"))
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(http.Requests().empty());
}

// The topic changes. Every change is answered 202 with no body, as the admin API does.
class TopicChangesTest : public CommandTest {
 protected:
  // The admin API accepts every creation, update, record deletion or deletion of topic "t"
  // that the test's commands send; each must be sent at least once.
  void AcceptChanges(bool create, bool update, bool deleteRecords, bool remove) {
    // 202 with no body, registered as repeatable so several cases can reuse the same endpoint.
    const StubResponse accepted{.status = 202};
    if (create) http.RegisterRepeatable("POST", "/admin/topics", accepted);
    if (update) http.RegisterRepeatable("PATCH", "/admin/topics/t", accepted);
    if (deleteRecords) http.RegisterRepeatable("DELETE", "/admin/topics/t/records", accepted);
    if (remove) http.RegisterRepeatable("DELETE", "/admin/topics/t", accepted);
  }
  // Mode(false) selects the non-public platform through an empty CloudName; PublicMode returns
  // void, so it can be returned.
  void Mode(bool isPublic) {
    if (isPublic) return PublicMode();
    HostConfig({{"CloudName", ""}});
  }
  // The requests made since the last call, one "METHOD PATH BODY" line each.
  std::string Sent() {
    // Only the requests after seen_ are rendered, so each case sees just its own. A request
    // without a body shows as "<no body>".
    std::string text;
    for (; seen_ < http.Requests().size(); ++seen_) {
      const StubRequest& r = http.Requests()[seen_];
      text += r.method + " " + r.path + " " + r.body.value_or("<no body>") + "\n";
    }
    return text;
  }

 private:
  // Index of the first request that Sent has not yet reported; it persists across calls.
  std::size_t seen_ = 0;
};

// Colours on for one test.
struct Colours {
  // The destructor turns colours off even when an ASSERT leaves the test early.
  Colours() { sdk::terminal::SetColorsEnabled(true); }
  ~Colours() { sdk::terminal::SetColorsEnabled(false); }
};

// The same message is expected for every malformed -a value, whatever part of it is wrong.
const std::string kReplicaError =
    "A replica assignment could not be parsed. An assignment should be in the form "
    "'PARTITION_ID=BROKER_ID:BROKER_ID:...' where all partition ids and broker ids are integers";
// `given` is every -p value joined by spaces inside brackets, as the message echoes them:
// "[0:10;1:x 2:3]", or "[]" when none was given.
std::string OffsetError(const std::string& given) {
  return "Parsing partition-offset option failed.\n" + given +
         "\nPartition offset value must have format PARTITION:OFFSET or "
         "PARTITION1:OFFSET1,PARTITION2:OFFSET2,PARTITION3:OFFSET3 where each PARTITION and "
         "OFFSET is an integer value.";
}
// `option` is the whole -c value and `key` is the rejected key, which may be empty. `cli` is the
// CLI name shown in the help hint, and `command` is the subcommand that hint names.
std::string KeyError(const std::string& option, const std::string& key, const std::string& cli,
                     const std::string& command) {
  return "Parsing configuration option failed.\n" + option + "\nConfiguration key '" + key +
         "' is not valid. See '" + cli + " ov help " + command +
         "' for a list of valid configuration keys.";
}

// Every change command sends exactly one request with the expected body, then prints its success
// line and OK, with nothing on stderr.
TEST_F(TopicChangesTest, EachCommandSendsItsRequest) {
  AcceptChanges(true, true, true, true);
  // Expected bodies omit unset options. Configs from all -c flags and ';' parts are sorted by
  // name: the three keys come out as cleanup.policy, compression.type, retention.ms.
  // "retention.ms=" sends the name with no value. With --default every key is sent with
  // reset_to_default and its value dropped, so "retention.ms=5" loses the 5. Offsets "1:20;0:10"
  // are sent sorted by partition. -r -1 is passed through unchecked.
  struct Case {
    bool isPublic;
    std::vector<std::string> args;
    std::string request;
    std::string done;
  } cases[] = {
      {false, {"topic-create", "t"}, R"(POST /admin/topics {"name":"t"})", "Created topic t"},
      {false,
       {"topic-create", "--name", "t", "-p", "3", "-r", "2", "-c",
        "retention.ms=1000;cleanup.policy=compact", "--config", "compression.type=gzip"},
       R"(POST /admin/topics {"name":"t","partition_count":3,"replication_factor":2,)"
       R"("configs":[{"name":"cleanup.policy","value":"compact"},)"
       R"({"name":"compression.type","value":"gzip"},{"name":"retention.ms","value":"1000"}]})",
       "Created topic t"},
      {false,
       {"topic-create", "t", "-r", "-1"},  // the admin API judges the factor
       R"(POST /admin/topics {"name":"t","replication_factor":-1})",
       "Created topic t"},
      {true,
       {"topic-create", "t", "--partitions", "2", "-c", "segment.ms=60000"},
       R"(POST /admin/topics {"name":"t","partition_count":2,)"
       R"("configs":[{"name":"segment.ms","value":"60000"}]})",
       "Created topic t"},
      {false,
       {"topic-update", "t", "-c", "retention.ms=;cleanup.policy=delete"},
       R"(PATCH /admin/topics/t {"configs":[{"name":"cleanup.policy","value":"delete"},)"
       R"({"name":"retention.ms"}]})",
       "Updated topic t"},
      {true,
       {"topic-update", "-n", "t", "--default", "-c", "retention.ms=5;segment.ms"},
       R"(PATCH /admin/topics/t {"configs":[{"name":"retention.ms","reset_to_default":true},)"
       R"({"name":"segment.ms","reset_to_default":true}]})",
       "Updated topic t"},
      {false,
       {"topic-partitions-set", "t", "-p", "4"},
       R"(PATCH /admin/topics/t {"new_total_partition_count":4})",
       "Updated topic t"},
      {true,
       {"topic-partitions-set", "t", "--partitions", "6"},
       R"(PATCH /admin/topics/t {"new_total_partition_count":6})",
       "Updated topic t"},
      {false,
       {"topic-delete-records", "t", "-p", "1:20;0:10", "--force"},
       R"(DELETE /admin/topics/t/records {"records_to_delete":[{"partition":0,"before_offset":10},)"
       R"({"partition":1,"before_offset":20}]})",
       "Deleted records on topic t"},
      {true,
       {"topic-delete", "--name", "t", "-f", "other"},
       "DELETE /admin/topics/t <no body>",
       "Topic t deleted successfully"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Mode is set per case because cases alternate between the two platforms.
    Mode(c.isPublic);
    auto r = Run(c.args);
    // The request must be the case's only one, since Sent returns only what is new.
    EXPECT_EQ(Sent(), c.request + "\n");
    EXPECT_EQ(r.out, c.done + "\nOK\n");
    EXPECT_EQ(r.err, "");
  }
}

// Each bad input fails with its message on stderr, prints nothing on stdout and sends nothing.
TEST_F(TopicChangesTest, BadInputGetsItsMessageAndSendsNothing) {
  const std::string nameRequired =
      "Topic name is required. Please specify the topic name, with or without a preceding "
      "'--name' flag.";
  // topic-create rejects a partition count of 0 or below with this usage message.
  // topic-partitions-set instead reports a 0 as missing, with partitionsRequired.
  const std::string positive = "Incorrect Usage: [-p|--partitions] has to be a positive integer.";
  const std::string partitionsRequired =
      "The number of partitions is required. Please provide a partition value greater than 0 "
      "with a preceding '-p' or '--partitions' flag.";
  // Appended after the echoed option text: "retention.ms" lacks '=' and is rejected, and so is a
  // trailing ';' that leaves an empty entry.
  const std::string format = "\nConfiguration value must have format KEY=VALUE.";
  // Notable cases: an empty --name counts as missing. compression.type is rejected in public mode
  // although the non-public mode accepts it. With --default, "retention.ms;" is reported as an
  // invalid empty key rather than a format error. --default without -c still needs a
  // configuration.
  struct Case {
    bool isPublic;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {false, {"topic-create"}, nameRequired},
      {false, {"topic-create", "--name", "", "-p", "2"}, nameRequired},
      {false, {"topic-create", "t", "-p", "0"}, positive},
      {true, {"topic-create", "t", "--partitions", "-3"}, positive},
      {false,
       {"topic-create", "t", "-c", "retention.ms"},
       "Parsing configuration option failed.\nretention.ms" + format},
      {false,
       {"topic-create", "t", "-c", "retention.ms=1", "-c", "segment.ms=1;"},
       "Parsing configuration option failed.\nsegment.ms=1;" + format},
      {false,
       {"topic-create", "t", "-c", "colour=blue"},
       KeyError("colour=blue", "colour", "tarnix", "topic-create")},
      {true,
       {"topic-create", "t", "-c", "retention.ms=1;compression.type=gzip"},
       KeyError("retention.ms=1;compression.type=gzip", "compression.type", "hoxa",
                "topic-create")},
      {false, {"topic-update", "t"}, "At least one configuration option is required."},
      {false, {"topic-update", "t", "--default"}, "At least one configuration option is required."},
      {false,
       {"topic-update", "t", "-c", "retention.ms"},
       "Parsing configuration option failed.\nretention.ms" + format},
      {true,
       {"topic-update", "t", "-d", "-c", "retention.ms;"},
       KeyError("retention.ms;", "", "hoxa", "topic-update")},
      {false, {"topic-update", "-c", "retention.ms=1"}, nameRequired},
      {false, {"topic-partitions-set", "t"}, partitionsRequired},
      {true, {"topic-partitions-set", "t", "-p", "0"}, partitionsRequired},
      {false, {"topic-partitions-set", "-p", "3"}, nameRequired},
      {false, {"topic-delete-records", "t", "--force"}, OffsetError("[]")},
      {false, {"topic-delete-records", "-p", "0:1", "--force"}, nameRequired},
      {true, {"topic-delete", "-f"}, nameRequired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Mode(c.isPublic);
    auto r = Run(c.args);
    // Failure comes from the fixture and builds the expected stderr text around the message.
    EXPECT_EQ(r.err, Failure(c.message));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Sent(), "");
  }
}

// In public mode, -r on topic-create and -a on topic-partitions-set are unknown flags: usage text
// goes to stdout and nothing is sent.
TEST_F(TopicChangesTest, FlagsThePublicCloudDoesNotOffer) {
  PublicMode();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"topic-create", "t", "-r", "3"},
        std::vector<std::string>{"topic-partitions-set", "t", "-p", "4", "-a", "3=0"}}) {
    SCOPED_TRACE(args[0]);
    auto r = Run(args);
    EXPECT_EQ(r.out.rfind("Incorrect Usage: ", 0), 0u) << r.out;
    EXPECT_EQ(Sent(), "");
  }
}

// Replica assignments and partition offsets: what is sent, or the message and nothing sent.
TEST_F(TopicChangesTest, PartitionOptionSyntax) {
  // Only the update and record-deletion endpoints are needed here.
  AcceptChanges(false, true, true, false);
  const std::string set = "PATCH /admin/topics/t {\"new_total_partition_count\":8,";
  const std::string del = "DELETE /admin/topics/t/records {\"records_to_delete\":";
  // An assignment "3=1:2:0" makes the first broker the leader and the rest its replicas, so "3=1"
  // gives an empty replicas list. A partition given twice keeps its last assignment: "4=0:1;3=2"
  // then "4=1:0" sends 4 with leader 1 and replicas [0], and the entries are sorted by id. Offsets
  // behave the same: "0:5;0:7" keeps 7.
  struct Case {
    std::vector<std::string> args;
    std::string sent;  // empty: `error` is shown
    // Only the failing cases set this.
    std::string error = {};
  } cases[] = {
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3=1:2:0"},
       set + R"("replica_assignments":[{"id":3,"brokers":{"leader":1,"replicas":[2,0]}}]})"},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3=1"},
       set + R"("replica_assignments":[{"id":3,"brokers":{"leader":1,"replicas":[]}}]})"},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "4=0:1;3=2", "-a", "4=1:0"},
       set + R"("replica_assignments":[{"id":3,"brokers":{"leader":2,"replicas":[]}},)"
             R"({"id":4,"brokers":{"leader":1,"replicas":[0]}}]})"},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3=x"}, "", kReplicaError},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3="}, "", kReplicaError},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3=1:"}, "", kReplicaError},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "x=1"}, "", kReplicaError},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3=1=2"}, "", kReplicaError},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3=1;"}, "", kReplicaError},
      {{"topic-partitions-set", "t", "-p", "8", "-a", "3:1"}, "", kReplicaError},
      {{"topic-delete-records", "t", "-f", "-p", "2:50", "--partition-offset", "0:10"},
       del + R"([{"partition":0,"before_offset":10},{"partition":2,"before_offset":50}]})"},
      {{"topic-delete-records", "t", "-f", "-p", "0:5;0:7"},
       del + R"([{"partition":0,"before_offset":7}]})"},
      {{"topic-delete-records", "t", "-f", "-p", "0:10;1:x", "-p", "2:3"},
       "",
       OffsetError("[0:10;1:x 2:3]")},
      {{"topic-delete-records", "t", "-f", "-p", "0:10,1:20"}, "", OffsetError("[0:10,1:20]")},
      {{"topic-delete-records", "t", "-f", "-p", "0"}, "", OffsetError("[0]")},
      {{"topic-delete-records", "t", "-f", "-p", "0:1:2"}, "", OffsetError("[0:1:2]")},
      {{"topic-delete-records", "t", "-f", "-p", "0:10;"}, "", OffsetError("[0:10;]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    // Failing cases must send nothing; passing ones must send exactly the expected request and
    // keep stderr empty.
    if (c.sent.empty()) {
      EXPECT_EQ(r.err, Failure(c.error));
      EXPECT_EQ(Sent(), "");
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(Sent(), c.sent + "\n");
    }
  }
}

// Without --force the question is asked first. "y" and "yes" go ahead, while an empty line takes
// the default no. Empty input, with nothing to read, also cancels.
TEST_F(TopicChangesTest, DeletionsAskFirst) {
  AcceptChanges(false, false, true, true);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    bool goesAhead;
  } cases[] = {
      {{"topic-delete", "t"}, "y\n", true},
      {{"topic-delete", "t"}, "yes\n", true},
      {{"topic-delete", "t"}, "\n", false},
      {{"topic-delete", "t"}, "n\n", false},
      {{"topic-delete", "t"}, "", false},  // unreadable answer
      {{"topic-delete-records", "t", "-p", "0:1"}, "y\n", true},
      {{"topic-delete-records", "t", "-p", "0:1"}, "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " '" + c.input + "'");
    // The subcommand picks which question, success line and cancel line are expected.
    const bool records = c.args[0] == "topic-delete-records";
    auto r = Run(c.args, c.input);
    const std::string question =
        records ? "Really delete records from topic 't'? [y/N]" : "Really delete topic 't'? [y/N]";
    // The question must be the very first text on stdout.
    EXPECT_EQ(r.out.rfind(question, 0), 0u) << r.out;
    // A request is sent exactly when the answer lets the deletion go ahead.
    EXPECT_EQ(Sent().empty(), !c.goesAhead);
    const std::string after =
        records ? "Deleted records on topic t\nOK\n" : "Topic t deleted successfully\nOK\n";
    const std::string canceled = records ? "Delete records canceled\n" : "Delete canceled\n";
    EXPECT_TRUE(r.out.ends_with(c.goesAhead ? after : canceled)) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// With colours on, the topic name is cyan in every success line except the topic deletion line,
// which stays plain. OK is green and a cancel message is magenta.
TEST_F(TopicChangesTest, ColoursOfTheOutcome) {
  AcceptChanges(true, true, true, true);
  // Colours stay on until the end of the test, whatever path it leaves by.
  Colours on;
  const std::string cyan = "\x1b[36;1m", magenta = "\x1b[35;1m", green = "\x1b[32;1m",
                    reset = "\x1b[0m";
  const std::string ok = green + "OK" + reset + "\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;  // after the question, if any
  } cases[] = {
      {{"topic-create", "t"}, "", "Created topic " + cyan + "t" + reset + "\n" + ok},
      {{"topic-update", "t", "-c", "retention.ms=1"},
       "",
       "Updated topic " + cyan + "t" + reset + "\n" + ok},
      {{"topic-partitions-set", "t", "-p", "2"},
       "",
       "Updated topic " + cyan + "t" + reset + "\n" + ok},
      {{"topic-delete-records", "t", "-p", "0:1", "-f"},
       "",
       "Deleted records on topic " + cyan + "t" + reset + "\n" + ok},
      {{"topic-delete", "t", "-f"}, "", "Topic t deleted successfully\n" + ok},
      {{"topic-delete", "t"}, "\n", magenta + "Delete canceled" + reset + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args, c.input);
    EXPECT_TRUE(r.out.ends_with(c.out)) << testing::PrintToString(r.out);
  }
}

// A 409 refusal still shows that the request went out, but it prints no success line and no OK on
// stdout.
TEST_F(TopicChangesTest, RefusalIsReportedWithoutSuccess) {
  http.Register(
      "POST", "/admin/topics",
      {.status = 409, .body = R"({"error_code":409,"message":"Topic 't' already exists."})"});
  auto r = Run({"topic-create", "t"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, Failure("Orvel API request failed:\nError response from server. Status code: "
                           "409. Topic 't' already exists."));
  EXPECT_EQ(Sent(), "POST /admin/topics {\"name\":\"t\"}\n");
}

TEST_F(TopicChangesTest, KeyTableFollowsTheCLINameTheHostAnnounces) {
  // A host that announces a public name gets the public keys even on the private platform.
  testing_support::ScopedEnv cli("HOXA_CLI", "hoxa");
  // compression.type is accepted by the non-public key table in the earlier case, but here it is
  // rejected with the announced CLI name in the hint, and nothing is sent.
  auto r = Run({"topic-update", "t", "-c", "compression.type=gzip"});
  EXPECT_EQ(r.err,
            Failure(KeyError("compression.type=gzip", "compression.type", "hoxa", "topic-update")));
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace testing_orvel
