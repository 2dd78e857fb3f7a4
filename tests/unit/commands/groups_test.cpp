// `ov groups`, `ov group`, `ov group-delete` and `ov group-reset` run in-process against
// stubbed admin API answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_fixture.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

// Standard-error text printed when a command needs a consumer group ID and none was given,
// positionally or with --group.
constexpr const char* kGroupRequired =
    "FAILED\nConsumer group ID is required. Please specify the consumer group ID, with or "
    "without a preceding '--group' flag.\n\n";

// A stubbed 200 answer for group "g" in state "Stable"; its body is the compact dump, so the
// --json test below can compare with the same call.
StubResponse Group(const json& members, const json& offsets) {
  return {
      .status = 200,
      .body =
          json{{"group_id", "g"}, {"state", "Stable"}, {"members", members}, {"offsets", offsets}}
              .dump()};
}

// One offset entry of a group; the printed lag is end minus current when the entry exists.
json Offset(const std::string& topic, int partition, std::int64_t current, std::int64_t end) {
  return {
      {"topic", topic}, {"partition", partition}, {"current_offset", current}, {"end_offset", end}};
}

// Expands an object of topic to partition list into one assignment per partition, e.g.
// {"orders":[2,10]} gives two entries. The consumer ID is the client ID plus "-c".
json Member(const std::string& client, const json& assignments) {
  json list = json::array();
  for (const auto& [topic, partition] : assignments.items()) {
    for (const json& p : partition) list.push_back({{"topic", topic}, {"partition", p}});
  }
  return {{"consumer_id", client + "-c"},
          {"client_id", client},
          {"host", "/10.0.0.1"},
          {"assignments", list}};
}

// A 404 answer for group "g", paired with the exact standard-error text it produces.
const StubResponse kError = {
    .status = 404, .body = R"({"error_code":404,"message":"Consumer group 'g' does not exist."})"};
constexpr const char* kErrorText =
    "FAILED\nOrvel API request failed:\nError response from server. Status code: 404. Consumer "
    "group 'g' does not exist.\n\n";

class GroupsTest : public CommandTest {};

TEST_F(GroupsTest, PagesUnderTheGroupHeadingWithTheFilterSent) {
  // The Link header's rel="last" points at page 2, which gives the "(2 of 2)" in the prompt, and
  // the "y" on standard input fetches that page.
  const StubResponse page1 = {
      .status = 200,
      .body = R"(["app-1","app-2"])",
      .header = {{"Link", {"<https://admin.example/admin/consumergroups?page=2>; rel=\"last\""}}}};
  http.Register("GET", "/admin/consumergroups", {page1, {.status = 200, .body = R"(["app-3"])"}});
  auto r = Run({"groups", "--filter", "app*"}, "y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The answer is echoed after the prompt, and the second page starts with a line of three spaces
  // instead of repeating the "Group ID" header.
  EXPECT_EQ(r.out,
            "Group ID   \napp-1   \napp-2   \nShow next page? (2 of 2) [y/N] [Y/n]> y\n"
            "   \napp-3   \nOK\n");
  ASSERT_EQ(http.Requests().size(), 2u);
  // Every page request repeats group_filter as typed and sets neither mode nor include_internal.
  for (const StubRequest& request : http.Requests()) {
    EXPECT_EQ(request.Query("group_filter"), "app*");
    EXPECT_EQ(request.Query("mode"), "<none>");
    EXPECT_EQ(request.Query("include_internal"), "<none>");
  }
}

TEST_F(GroupsTest, EmptyListJsonAndPositionalArgument) {
  http.Register("GET", "/admin/consumergroups", {.status = 200, .body = "[]"}, 2);
  // With an empty list, OK comes before the "No consumer groups found." line; --json echoes "[]"
  // with no OK.
  EXPECT_EQ(Run({"groups"}).out, "OK\nNo consumer groups found.\n");
  EXPECT_EQ(Run({"groups", "--json"}).out, "[]\n");
  EXPECT_EQ(http.Requests().back().Query("per_page"), "1000");

  // A positional argument makes groups fail with usage help on standard output and no request, so
  // the count stays at the two runs above.
  auto r = Run({"groups", "extra"});
  EXPECT_EQ(r.err, "FAILED\nIncorrect usage.\n\n");
  EXPECT_EQ(r.out.rfind("NAME:\n   tarnix orvel groups - List the consumer groups.\n", 0), 0u)
      << r.out;
  EXPECT_EQ(http.Requests().size(), 2u);
}

TEST_F(GroupsTest, RowsJoinOffsetsAndMembers) {
  // The member "late" is listed after "early" and also holds orders/2, so it replaces "early"
  // there. The second orders/2 offset entry (-1, 100) replaces (5, 5).
  http.Register("GET", "/admin/consumergroups/g",
                Group({Member("early", {{"orders", {2}}}),
                       Member("late", {{"orders", {2, 10}}, {"audit", {0}}})},
                      {Offset("orders", 10, 40, 100), Offset("orders", 2, 5, 5),
                       Offset("orders", 2, -1, 100), Offset("billing", 0, 7, 9)}));
  auto r = Run({"group", "g"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // By topic, then partition number; a later offset entry replaces an earlier one, a later
  // member an earlier one; a partition with no committed offset has end "0" and no lag.
  EXPECT_EQ(
      r.out,
      "Details for consumer group g\n"
      "Group ID   State   \n"
      "g          Stable   \n"
      "\n"
      "Topic     Partition   Current offset   End offset   Offset lag   Client   Consumer"
      "   Host   \n"
      "audit     0                            0                         late     late-c"
      "     /10.0.0.1   \n"
      "billing   0           7                9            2                                   \n"
      "orders    2           -1               100          101          late     late-c"
      "     /10.0.0.1   \n"
      "orders    10          40               100          60           late     late-c"
      "     /10.0.0.1   \n"
      "OK\n");
  EXPECT_EQ(http.Requests()[0].path, "/admin/consumergroups/g");
}

TEST_F(GroupsTest, GroupWithoutMembersOrOffsetsJsonAndFailures) {
  http.Register("GET", "/admin/consumergroups/g", Group(json::array(), json::array()), 2);
  // With no members and no offsets the offset table still prints its header row.
  EXPECT_EQ(Run({"group", "--group", "g"}).out,
            "Details for consumer group g\nGroup ID   State   \ng          Stable   \n\n"
            "Topic   Partition   Current offset   End offset   Offset lag   Client   Consumer   "
            "Host   \nOK\n");
  EXPECT_EQ(Run({"group", "g", "--json"}).out, Group(json::array(), json::array()).body + "\n");

  // The third run gets this newer registration after the two served answers are used.
  http.Register("GET", "/admin/consumergroups/g", kError);
  auto failed = Run({"group", "g"});
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, kErrorText);

  auto missing = Run({"group"});
  // Unlike group-delete, a missing ID on group prints no help and makes no request, so the total
  // stays at three.
  EXPECT_EQ(missing.err, kGroupRequired);
  EXPECT_EQ(missing.out, "");  // no help
  EXPECT_EQ(http.Requests().size(), 3u);
}

TEST_F(GroupsTest, DeleteAsksUnlessForced) {
  // The space in "my group" is sent as %20; three 202 answers cover the three runs that confirm.
  http.Register("DELETE", "/admin/consumergroups/my%20group", StubResponse{.status = 202}, 3);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    bool deleted;
  } cases[] = {
      {{"group-delete", "my group"}, "y\n", true},
      {{"group-delete", "my group"}, "yes\n", true},
      {{"group-delete", "my group"}, "n\n", false},
      {{"group-delete", "my group"}, "\n", false},
      {{"group-delete", "my group"}, "", false},  // unreadable
      {{"group-delete", "-g", "my group", "-f"}, "", true},
  };
  std::size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " '" + c.input + "'");
    auto r = Run(c.args, c.input);
    EXPECT_EQ(r.err, "");
    // Only "y" or "yes" confirms. "n", an empty line or no input at all cancels with no request,
    // and -f skips the question entirely.
    const bool asked = r.out.starts_with("Really delete consumer group 'my group'? [y/N]> ");
    EXPECT_EQ(asked, c.args.back() != "-f") << r.out;
    if (c.deleted) {
      EXPECT_TRUE(r.out.ends_with("Consumer group my group deleted successfully.\nOK\n")) << r.out;
      ASSERT_EQ(http.Requests().size(), ++requests);
      EXPECT_EQ(http.Requests().back().method, "DELETE");
    } else {
      EXPECT_TRUE(r.out.ends_with("Delete canceled.\n")) << r.out;
      EXPECT_EQ(http.Requests().size(), requests);
    }
  }
}

TEST_F(GroupsTest, DeleteFailures) {
  // Unlike group, group-delete follows the missing-ID failure with its help text on standard
  // output.
  auto missing = Run({"group-delete"});
  EXPECT_EQ(missing.err, kGroupRequired);
  EXPECT_EQ(
      missing.out.rfind("NAME:\n   tarnix orvel group-delete - Delete a consumer group.\n", 0), 0u)
      << missing.out;
  EXPECT_TRUE(http.Requests().empty());

  http.Register("DELETE", "/admin/consumergroups/g", kError);
  // --force skips the question, so the 404 is reached and reported with nothing on standard
  // output.
  auto failed = Run({"group-delete", "g", "--force"});
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, kErrorText);
}

class GroupResetTest : public CommandTest {
 protected:
  // The admin API answers the next `times` resets with the new offsets.
  void ServeReset(std::size_t times = 1) {
    // The returned body lists two partitions with new offsets 5 and 12; this is the table kResults
    // expects.
    http.Register("PATCH", "/admin/consumergroups/g",
                  {.status = 200,
                   .body = R"([{"topic":"t","partition":0,"offset":5},)"
                           R"({"topic":"t","partition":1,"offset":12}])"},
                  times);
  }
  // The body of the one request made.
  json Sent() const {
    // Sent expects exactly one request and returns a null json when there is none, so a failed
    // count does not also index an empty list.
    EXPECT_EQ(http.Requests().size(), 1u);
    return http.Requests().empty() ? json() : json::parse(http.Requests()[0].body.value_or(""));
  }
};

constexpr const char* kResults =
    "Topic   Partition   New offset   \nt       0           5   \nt       1           12   \nOK\n";
constexpr const char* kPreview = "*** PREVIEW ONLY - use '--execute' to execute the changes ***\n";
constexpr const char* kQuestion = "Do you want to commit the changes for group 'g'? [y/N]> ";

// Validation runs in order: group ID, exactly one of --topic or --all-topics, mode present, mode
// known, value for datetime, then the datetime format. Each failure is followed by the help text.
TEST_F(GroupResetTest, EachValidationFailureIsFollowedByTheHelpAndNoRequest) {
  struct Case {
    std::vector<std::string> args;
    std::string failure;
  } cases[] = {
      {{"-t", "t", "-m", "latest"}, kGroupRequired},
      {{"g", "-m", "latest"},
       "FAILED\nOne of '--topic' or '--all-topics' flags must be specified, but not both.\n\n"},
      {{"g", "-t", "t", "-a", "-m", "latest"},
       "FAILED\nOne of '--topic' or '--all-topics' flags must be specified, but not both.\n\n"},
      {{"g", "-a", "-t", "", "-m", ""}, "FAILED\n'--mode' flag is required.\n\n"},
      {{"g", "-a", "--mode", "late"},
       "FAILED\nMode 'late' is incorrect. Use one of 'earliest', 'latest' or 'datetime'.\n\n"},
      {{"g", "-a", "--mode", "DateTime"},
       "FAILED\n'--value' flag is required for mode 'DateTime'\n\n"},
      {{"g", "-a", "--mode", "datetime", "-v", "yesterday"},
       "FAILED\nDatetime value must conform to ISO8601 format "
       "'YYYY-MM-DDTHH:mm:SS.sss[±hh:mm|Z]'.\n\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"group-reset"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    // "y" on standard input would confirm a reset, so the lack of requests shows that validation
    // stops each run before any question or request.
    auto r = Run(args, "y\n");
    EXPECT_EQ(r.err, c.failure);
    EXPECT_EQ(r.out.rfind("NAME:\n   tarnix orvel group-reset - Reset the offsets for a consumer "
                          "group.\n",
                          0),
              0u)
        << r.out;
  }
  EXPECT_TRUE(http.Requests().empty());
}

TEST_F(GroupResetTest, DatetimeValuesAcceptedAndRefused) {
  // Four answers match the four accepted values; each refused value must leave the request count
  // unchanged.
  ServeReset(4);
  struct Case {
    const char* value;
    bool accepted;
  } cases[] = {
      {"2019-03-01T10:00:00Z", true},
      {"2019-03-01T10:00:00.250+01:00", true},
      {"2019-03-01T23:59:59.123456789-11:30", true},
      {"2020-02-29T00:00:00Z", true},  // leap day
      {"2019-03-01 10:00:00", false},
      {"2019-03-01T10:00:00", false},  // no zone
      {"2019-03-01", false},
      {"2019-03-01T10:00:00.Z", false},  // a point without a fraction
      {"2019-03-01T10:00:00+0100", false},
      {"2019-03-01T10:00:00+01", false},
      {"2019-03-01T10:00:00z", false},
      {"2019-03-01t10:00:00Z", false},
      {"19-03-01T10:00:00Z", false},
      {"2019-3-1T10:00:00Z", false},
      {"2019-03-01T10:00Z", false},
      {"2019-13-01T10:00:00Z", false},
      {"2019-02-29T10:00:00Z", false},  // not a leap year
      {"2019-03-01T24:00:00Z", false},
      {"2019-03-01T10:60:00Z", false},
      {"2019-03-01T10:00:60Z", false},
      {"2019-03-01T10:00:00+24:00", false},
      {"2019-03-01T10:00:00Z ", false},
      {" 2019-03-01T10:00:00Z", false},
  };
  std::size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // --dry-run avoids the question, so each accepted value makes one request at once.
    auto r = Run({"group-reset", "g", "-a", "-m", "datetime", "-v", c.value, "--dry-run"});
    if (!c.accepted) {
      EXPECT_NE(r.err.find("Datetime value must conform"), std::string::npos) << r.err;
      EXPECT_EQ(http.Requests().size(), requests);
      continue;
    }
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(http.Requests().size(), ++requests);
    // The value is sent exactly as typed and no "execute" field appears for a dry run.
    EXPECT_EQ(json::parse(*http.Requests().back().body),
              (json{{"mode", "datetime"}, {"value", c.value}}));
  }
}

TEST_F(GroupResetTest, QuestionAnsweredOnStandardInput) {
  // Five answers, because the preview request is sent in every case, whatever the answer.
  ServeReset(5);
  struct Case {
    const char* input;
    bool commits;
  } cases[] = {{"y\n", true}, {"yes\n", true}, {"n\n", false}, {"\n", false}, {"", false}};
  std::size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.input + "'");
    auto r = Run({"group-reset", "g", "--topic", "t", "--mode", "earliest"}, c.input);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with(kQuestion)) << r.out;
    // A declined or unreadable answer prints the preview banner before the same results table; a
    // "y" or "yes" prints the results alone.
    EXPECT_TRUE(r.out.ends_with(std::string(c.commits ? "" : kPreview) + kResults)) << r.out;
    EXPECT_EQ(r.out.find(kPreview) != std::string::npos, !c.commits) << r.out;
    ASSERT_EQ(http.Requests().size(), ++requests);
    json sent = json::parse(*http.Requests().back().body);
    json expected = {{"topic", "t"}, {"mode", "earliest"}};
    // Only a confirmed answer adds "execute":true; the topic and lowercase mode are sent either
    // way.
    if (c.commits) expected["execute"] = true;
    EXPECT_EQ(sent, expected);
  }
}

TEST_F(GroupResetTest, ExecuteAndDryRunDecideWithoutAsking) {
  ServeReset(3);
  struct Case {
    std::vector<std::string> flags;
    bool commits;
  } cases[] = {
      {{"--execute"}, true},
      {{"--dry-run"}, false},
      {{"--dry-run", "--execute"}, false},
  };
  std::size_t requests = 0;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"group-reset", "-g", "g", "-t", "t", "-m", "LATEST"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    SCOPED_TRACE(testing::PrintToString(args));
    auto r = Run(args, "y\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string(c.commits ? "" : kPreview) + kResults);
    ASSERT_EQ(http.Requests().size(), ++requests);
    // The mode typed as "LATEST" is sent lowercased, unlike the --from value of
    // geo-replicator-create, which keeps its case.
    json expected = {{"topic", "t"}, {"mode", "latest"}};
    if (c.commits) expected["execute"] = true;
    EXPECT_EQ(json::parse(*http.Requests().back().body), expected);
  }
}

TEST_F(GroupResetTest, AllTopicsSendsNoTopicAndAnyValueOfEarliestAsTyped) {
  ServeReset();
  // --value is sent even for a mode that does not need it, and --all-topics leaves the topic field
  // out.
  auto r = Run(
      {"group-reset", "g", "--all-topics", "--mode", "earliest", "--value", "foo", "--dry-run"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Sent(), (json{{"mode", "earliest"}, {"value", "foo"}}));
  EXPECT_EQ(http.Requests()[0].method, "PATCH");
}

TEST_F(GroupResetTest, JsonPrintsOnlyTheBodyAfterTheQuestion) {
  ServeReset();
  // With --json the question is still asked and echoed with its answer, then the response body
  // follows with no OK line.
  auto r = Run({"group-reset", "g", "-a", "-m", "latest", "--json"}, "y\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string(kQuestion) + "y\n" +
                       R"([{"topic":"t","partition":0,"offset":5},)"
                       R"({"topic":"t","partition":1,"offset":12}])" +
                       "\n");
  // The confirmed answer adds "execute":true just as it does without --json.
  EXPECT_EQ(Sent(), (json{{"mode", "latest"}, {"execute", true}}));
}

TEST_F(GroupResetTest, RequestFailureWithoutHelp) {
  http.Register(
      "PATCH", "/admin/consumergroups/g",
      {.status = 409,
       .body = R"({"error_code":409,"message":"Consumer group 'g' has active members."})"});
  // A request failure after validation passes prints only the API-failure text, with no help on
  // standard output.
  auto r = Run({"group-reset", "g", "-a", "-m", "latest", "--execute"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 409. "
            "Consumer group 'g' has active members.\n\n");
}

}  // namespace
}  // namespace testing_orvel
