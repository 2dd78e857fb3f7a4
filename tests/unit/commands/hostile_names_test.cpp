// Names and values a path or a body could not carry as typed are refused before anything is
// sent, whichever command they reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_fixture.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class HostileNamesTest : public CommandTest {};

// What a hostile server names things: retitle the terminal, clear it, a C1 control sequence
// introducer, DEL.
const std::string kHostile = "n\x1b]0;PWNED\x07\x1b[2J\xc2\x9b\x7f";
const std::string kShown = "n\\x1b]0;PWNED\\x07\\x1b[2J\\u009b\\x7f";

// Servers' names reach the terminal with their control characters escaped, in tables and in
// messages alike; --json still prints the body as received.
TEST_F(HostileNamesTest, ServerTextsAreShownEscaped) {
  const json broker = {{"id", 1}, {"host", kHostile}, {"port", 9093}, {"rack", kHostile}};
  http.Register("GET", "/admin/topics", {.status = 200, .body = json{kHostile}.dump()}, 2);
  http.Register("GET", "/admin/consumergroups", {.status = 200, .body = json{kHostile}.dump()});
  http.Register(
      "GET", "/admin/cluster",
      {.status = 200,
       .body = json{{"id", kHostile}, {"controller", broker}, {"brokers", {broker}}}.dump()});
  http.Register("GET", "/ui/topics/t",
                {.status = 200,
                 .body = json{{"name", kHostile},
                              {"partition_count", 0},
                              {"configs", {{{"name", kHostile}, {"value", kHostile}}}}}
                             .dump()});
  const std::string schemas =
      json::array({{{"id", "a"},
                    {"name", kHostile},
                    {"State", {{"state", "active"}}},
                    {"Latest", {{"id", 1}, {"name", "1"}, {"date", "yesterday"}}}}})
          .dump();
  http.Register("GET", "/schemas",
                {.status = 200,
                 .body = schemas,
                 .header = {{"Content-Type", {"application/json"}},
                            {"Content-Length", {std::to_string(schemas.size())}}}});
  struct Case {
    std::vector<std::string> args;
    std::size_t shown;  // at least this many escaped names
  } cases[] = {
      {{"topics"}, 1}, {{"groups"}, 1}, {{"cluster"}, 3}, {{"topic", "t"}, 6}, {{"schemas"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.err, "");
    std::size_t shown = 0;
    for (auto at = r.out.find(kShown); at != std::string::npos; at = r.out.find(kShown, at + 1)) {
      ++shown;
    }
    EXPECT_GE(shown, c.shown) << r.out;
    for (const char* control : {"\x1b", "\x07", "\x7f", "\xc2\x9b"}) {
      EXPECT_EQ(r.out.find(control), std::string::npos) << testing::PrintToString(r.out);
    }
  }
  EXPECT_EQ(Run({"topics", "--json"}).out, json{kHostile}.dump() + "\n");
}

// "." and ".." as a path segment would be collapsed into the collection or its parent, so a
// delete of one item would go to another resource.
TEST_F(HostileNamesTest, DotNamesAreNeverSent) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
  } cases[] = {
      {{"topic-delete", "..", "--force"}, ".."},
      {{"topic-delete", ".", "--force"}, "."},
      {{"topic", ".."}, ".."},
      {{"topic-delete-records", "..", "--partition-offset", "0:1", "--force"}, ".."},
      {{"group-delete", ".", "--force"}, "."},
      {{"schema-remove", "--name", "..", "--force"}, ".."},
      {{"geo-cluster-remove", "--destination", ".", "--force"}, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_NE(r.err.find("the name \"" + c.name + "\" cannot be sent"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
  }
  EXPECT_TRUE(http.Requests().empty());
}

// Values the server's fields cannot hold, or empty names in a list, are refused with a
// message before anything is sent: a number past 32 bits was cut or refused by the server, an
// empty key or topic name went to it as one.
TEST_F(HostileNamesTest, EmptyNamesAndNumbersPast32BitsAreNeverSent) {
  const std::string tooBig = "2147483648";
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of the failure
  } cases[] = {
      {{"cluster-config", "--config", "=1"}, "FAILED\nParsing configuration option failed.\n"},
      {{"topic-create", "t", "--partitions", tooBig},
       "FAILED\nIncorrect Usage: [-p|--partitions] has to be a positive integer."},
      {{"topic-partitions-set", "t", "--partitions", tooBig},
       "FAILED\nThe number of partitions is required."},
      {{"topic-partitions-set", "t", "--partitions", "3", "--replica-assignment", tooBig + "=1"},
       "FAILED\n"},
      {{"topic-partitions-set", "t", "--partitions", "3", "--replica-assignment", "0=1:" + tooBig},
       "FAILED\n"},
      {{"topic-delete-records", "t", "--partition-offset", tooBig + ":5", "--force"}, "FAILED\n"},
      {{"broker", tooBig}, "FAILED\nBroker id is required."},
      {{"broker-config", "--broker", tooBig}, "FAILED\nBroker id is required."},
      {{"geo-replicator-create", "--destination", "d", "--topics", ",,,"},
       "FAILED\n--topics \",,,\" names an empty topic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
  }
  EXPECT_TRUE(http.Requests().empty());
}

// A name that is not UTF-8 would reach a path byte by byte and a JSON body with U+FFFD in
// place of the bad bytes, so topic-create and topic-delete of one name would name two topics.
TEST_F(HostileNamesTest, NamesThatAreNotUTF8AreNeverSent) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // the value as the message shows it
  } cases[] = {
      {{"topic-create", "t\xff\xfe"}, "t\\xff\\xfe"},
      {{"topic-delete", "--name", "t\xff\xfe", "--force"}, "t\\xff\\xfe"},
      {{"topic-update", "x", "--config", "t\xc3=1"}, "t\\xc3=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.err, "FAILED\nThe value \"" + c.shown +
                         "\" is not valid UTF-8 text: names and values are sent to the server as "
                         "UTF-8.\n\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(http.Requests().empty());
}

}  // namespace
}  // namespace testing_orvel
