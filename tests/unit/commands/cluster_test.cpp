// `ov cluster`, `broker`, `cluster-config`, `broker-config` and `entity-config` run in-process
// against stubbed admin API answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_fixture.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

// kBroker1 has a rack and kBroker2 has none, so the tables show both a filled Rack cell and an
// empty one. Both use port 9093.
const json kBroker1 = {{"id", 1}, {"host", "b1.local"}, {"port", 9093}, {"rack", "zone-b"}};
const json kBroker2 = {{"id", 2}, {"host", "b2.local"}, {"port", 9093}};  // no rack

// Three entries for the broker-config tables: a default entry with a value, a sensitive read-only
// entry with no value at all, and a plain dynamic entry. The verbose table prints each flag as
// true or false, and an absent field prints false.
const json kBrokerConfigs = json::array(
    {{{"name", "num.io.threads"},
      {"value", "8"},
      {"source", "DEFAULT_CONFIG"},
      {"is_default", true}},
     {{"name", "ssl.keystore.password"},
      {"source", "STATIC_BROKER_CONFIG"},
      {"is_sensitive", true},
      {"is_read_only", true}},
     {{"name", "log.retention.ms"}, {"value", "1000"}, {"source", "DYNAMIC_BROKER_CONFIG"}}});

// A 404 error body shared by the broker and broker-config tests. kNotFoundText is the exact err it
// must produce: the server message follows the status code, and a blank line closes it.
const char* kNotFound = R"({"error_code":404,"message":"Broker '7' does not exist."})";
const char* kNotFoundText =
    "FAILED\nOrvel API request failed:\nError response from server. Status code: 404. "
    "Broker '7' does not exist.\n\n";

// Each test class is an empty subclass of CommandTest used only to group tests. Its http member
// stubs the admin API, and Run executes a command in-process and returns its out and err.
class ClusterTest : public CommandTest {};

// One GET of /admin/cluster feeds three tables: cluster, brokers and cluster configuration. Each
// column is padded to its widest cell plus three spaces, and the last cell is followed by three
// spaces. For example, "Cluster ID" (10) pads to 13, so "c-1" gets ten spaces. A config without a
// value prints an empty Value cell, and one without is_sensitive prints false.
TEST_F(ClusterTest, ControllerBrokersAndDefaults) {
  http.Register("GET", "/admin/cluster",
                JSONBody({{"id", "c-1"},
                          {"controller", kBroker1},
                          {"brokers", {kBroker1, kBroker2}},
                          {"configs",
                           {{{"name", "log.retention.ms"}, {"value", "1000"}},
                            {{"name", "ssl.key.password"}, {"is_sensitive", true}}}}}));
  auto r = Run({"cluster"});
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Details for cluster\n"
            "Cluster ID   Controller   \n"
            "c-1          1   \n"
            "\nDetails for brokers\n"
            "ID   Host       Port   Rack   \n"
            "1    b1.local   9093   zone-b   \n"
            "2    b2.local   9093      \n"
            "\nDetails for cluster configuration\n"
            "Name               Value   Sensitive?   \n"
            "log.retention.ms   1000    false   \n"
            "ssl.key.password           true   \n"
            "OK\n");
  // The controller and the brokers come from the same response, so the command makes exactly one
  // request.
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].method, "GET");
}

// Without a configs key, the output ends with the no-dynamic-configurations note instead of the
// third table. No OK line follows, which is why only the end of the output is checked.
TEST_F(ClusterTest, WithoutDefaultsEndsWithoutOk) {
  http.Register("GET", "/admin/cluster",
                JSONBody({{"id", "c-1"}, {"controller", kBroker1}, {"brokers", {kBroker1}}}));
  auto r = Run({"cluster"});
  EXPECT_TRUE(r.out.ends_with("zone-b   \n No cluster-wide dynamic configurations found. \n"))
      << r.out;
}

// With --json, the response body is echoed as received plus a newline, not reformatted.
TEST_F(ClusterTest, JsonArgumentsAndFailure) {
  const std::string body = R"({"id":"c-1","controller":{"id":0}})";
  http.Register("GET", "/admin/cluster", {.status = 200, .body = body});
  EXPECT_EQ(Run({"cluster", "--json"}).out, body + "\n");

  // An extra positional argument is a usage error. The usage text goes to out and the failure to
  // err, and no request is sent, so the count stays at one.
  auto usage = Run({"cluster", "extra"});
  EXPECT_EQ(usage.err, "FAILED\nIncorrect usage.\n\n");
  EXPECT_NE(usage.out.find("tarnix ov cluster [--json]"), std::string::npos) << usage.out;
  EXPECT_EQ(http.Requests().size(), 1u);

  // The failure answer registered here is what the next run receives. The server message is shown
  // after the status code, and nothing goes to out.
  http.Register("GET", "/admin/cluster",
                {.status = 503, .body = R"({"error_code":503,"message":"Kafka is down."})"});
  auto failed = Run({"cluster"});
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 503. "
            "Kafka is down.\n\n");
}

// The broker id comes from --broker or -b when given, otherwise from the first positional
// argument. The flag wins over a positional, so "-b 2 5" requests broker 2. A non-numeric id, a
// negative id or no id at all fails with the same message before any request.
TEST_F(ClusterTest, BrokerIdFromFlagElseFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    const char* path;  // null: the broker-required failure and no request
  } cases[] = {
      {{"broker", "--broker", "0"}, "/admin/brokers/0"},
      {{"broker", "3"}, "/admin/brokers/3"},
      {{"broker", "-b", "2", "5"}, "/admin/brokers/2"},
      {{"broker", "x"}, nullptr},
      {{"broker", "--broker=-2"}, nullptr},
      {{"broker"}, nullptr},
  };
  // Only brokers 0, 2 and 3 are stubbed, matching the three cases that reach the server.
  for (const char* id : {"0", "2", "3"}) {
    http.Register("GET", std::string("/admin/brokers/") + id, JSONBody(kBroker1));
  }
  // requestCount tracks how many requests the accepted cases so far should have made. A failing
  // case must leave the total unchanged.
  std::size_t requestCount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    if (c.path == nullptr) {
      EXPECT_EQ(r.err, "FAILED\nBroker id is required. The value must be 0 or greater.\n\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(http.Requests().size(), requestCount);
      continue;
    }
    // Each accepted case adds exactly one request, so the total is compared with the incremented
    // count before the path is checked.
    ASSERT_EQ(http.Requests().size(), ++requestCount);
    EXPECT_EQ(http.Requests().back().path, c.path);
  }
}

// A broker response may carry its own configs, printed as a second table. The missing rack leaves
// an empty Rack cell.
TEST_F(ClusterTest, BrokerDetails) {
  json broker = kBroker2;
  broker["configs"] = {{{"name", "log.retention.ms"}, {"value", "1000"}}};
  http.Register("GET", "/admin/brokers/2", JSONBody(broker));
  auto r = Run({"broker", "2"});
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Details for broker\n"
            "ID   Host       Port   Rack   \n"
            "2    b2.local   9093      \n"
            "\nDetails for broker configuration\n"
            "Name               Value   Sensitive?   \n"
            "log.retention.ms   1000    false   \n"
            "OK\n");

  // A 404 on the broker path produces the shared not-found text.
  http.Register("GET", "/admin/brokers/7", {.status = 404, .body = kNotFound});
  EXPECT_EQ(Run({"broker", "7"}).err, kNotFoundText);
  // dump() gives the compact serialization, and --json must echo that body byte for byte with a
  // trailing newline.
  const std::string body = kBroker1.dump();
  http.Register("GET", "/admin/brokers/1", {.status = 200, .body = body});
  EXPECT_EQ(Run({"broker", "1", "--json"}).out, body + "\n");
}

class ClusterConfigTest : public CommandTest {};

// Two responses are queued for the same path and used in order. The first run gets the configs;
// the second gets a body without configs, which prints the no-defaults line.
TEST_F(ClusterConfigTest, ShowsTheClusterDefaults) {
  http.Register("GET", "/admin/cluster",
                {JSONBody({{"configs", {{{"name", "log.retention.ms"}, {"value", "1000"}}}}}),
                 JSONBody({{"id", "c-1"}})});
  // The static switch alone changes nothing: a display, no warning or question.
  auto r = Run({"cluster-config", "--static-config-all-brokers"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Default configuration parameters for brokers in the cluster\n"
            "Name               Value   Sensitive?   \n"
            "log.retention.ms   1000    false   \n"
            "OK\n");
  EXPECT_EQ(Run({"cluster-config"}).out,
            "No default configuration parameters for brokers in the cluster\nOK\n");
  // Showing cluster defaults never writes: every request made here is a GET, including the run
  // with the static switch.
  for (const auto& request : http.Requests()) EXPECT_EQ(request.method, "GET");
}

// The PATCH stub serves two calls. Changes may come from several -c/--config options, each holding
// KEY=VALUE pairs split on ';'. They are merged and sent sorted by key, so "b=2;a=1" plus "c=x"
// becomes a, b, c. --json does not change the confirmation text.
TEST_F(ClusterConfigTest, ChangesAndResetsInKeyOrder) {
  http.Register("PATCH", "/admin/cluster", StubResponse{.status = 202}, 2);
  auto r = Run({"cluster-config", "-c", "b=2;a=1", "--config", "c=x", "--json"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Cluster configuration updated.\nOK\n");
  // With --default, the keys are reset instead of set, and any value given with a key is dropped.
  // Here "b" and "a=ignored" send resets of a and b only.
  auto reset = Run({"cluster-config", "--config", "b", "-c", "a=ignored", "--default"});
  EXPECT_EQ(reset.out, "Cluster configuration updated.\nOK\n");

  ASSERT_EQ(http.Requests().size(), 2u);
  // The first body is compared as parsed JSON, so only its content counts. The second is compared
  // as text, which also fixes its key order and spacing.
  EXPECT_EQ(json::parse(*http.Requests()[0].body),
            json::parse(R"({"configs":[{"name":"a","value":"1"},{"name":"b","value":"2"},)"
                        R"({"name":"c","value":"x"}]})"));
  EXPECT_EQ(*http.Requests()[1].body, R"({"configs":[{"name":"a","reset_to_default":true},)"
                                      R"({"name":"b","reset_to_default":true}]})");
}

// With --static-config-all-brokers and a change, the command asks for confirmation on every run.
// Its PATCH goes to the configmap path instead of /admin/cluster.
TEST_F(ClusterConfigTest, StaticChangeIsAskedEveryTime) {
  http.Register("PATCH", "/kubernetes/configmap/cluster", StubResponse{.status = 202});
  const std::string args[] = {"cluster-config", "--static-config-all-brokers", "-c",
                              "num.partitions=3"};
  std::vector<std::string> command(std::begin(args), std::end(args));

  // An empty answer counts as no, as the [y/N] prompt shows. The command prints the cancel line
  // and sends nothing; out shows the answer right after the prompt.
  auto canceled = Run(command, "\n");
  EXPECT_EQ(canceled.out,
            "This will restart all brokers in the cluster.\n"
            "Are you sure? [y/N]> \n"
            "Cluster configuration update canceled.\n");
  EXPECT_TRUE(http.Requests().empty());

  // Only "y" goes ahead. Running the same command a second time asks again rather than carrying
  // over the earlier answer.
  auto done = Run(command, "y\n");
  EXPECT_EQ(done.out,
            "This will restart all brokers in the cluster.\n"
            "Are you sure? [y/N]> y\n"
            "Cluster configuration updated.\nOK\n");
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].method, "PATCH");
  EXPECT_EQ(*http.Requests()[0].body, R"({"configs":[{"name":"num.partitions","value":"3"}]})");
}

// Option parsing comes before the confirmation. The malformed "b" (no '=') fails with the whole
// option echoed, no prompt appears in out, and nothing is sent.
TEST_F(ClusterConfigTest, MalformedOptionFailsBeforeTheQuestion) {
  auto r = Run({"cluster-config", "--static-config-all-brokers", "-c", "a=1;b"}, "y\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "FAILED\nParsing configuration option failed.\n"
            "a=1;b\nConfiguration value must have format KEY=VALUE.\n\n");
  EXPECT_TRUE(http.Requests().empty());
}

class BrokerConfigTest : public CommandTest {};

// The stub serves two calls. The brief layout has Name, Value and Sensitive?; the verbose layout
// adds Source, Default? and Read-only?. An is_default entry shows <default> as its value in both
// layouts, and a missing value shows an empty cell.
TEST_F(BrokerConfigTest, BothLayoutsMarkDefaultsAndAskForTheVerboseForm) {
  http.Register("GET", "/admin/brokers/1/configs", JSONBody(kBrokerConfigs), 2);
  auto brief = Run({"broker-config", "1"});
  EXPECT_EQ(brief.err, "");
  EXPECT_EQ(brief.out,
            "Name                    Value       Sensitive?   \n"
            "num.io.threads          <default>   false   \n"
            "ssl.keystore.password               true   \n"
            "log.retention.ms        1000        false   \n"
            "OK\n");
  // Here the broker id comes from --broker. -f passes its argument unchanged, slashes included, as
  // the config_filter query parameter.
  auto verbose = Run({"broker-config", "--broker", "1", "--verbose", "-f", "/log.+/"});
  EXPECT_EQ(verbose.out,
            "Name                    Value       Source                  Default?   Sensitive?   "
            "Read-only?   \n"
            "num.io.threads          <default>   DEFAULT_CONFIG          true       false        "
            "false   \n"
            "ssl.keystore.password               STATIC_BROKER_CONFIG    false      true         "
            "true   \n"
            "log.retention.ms        1000        DYNAMIC_BROKER_CONFIG   false      false        "
            "false   \n"
            "OK\n");

  // Both layouts request verbose=true, so the server answer is the same and only the printed
  // columns differ.
  ASSERT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(http.Requests()[0].url, "https://admin.example/admin/brokers/1/configs?verbose=true");
  EXPECT_EQ(http.Requests()[1].Query("verbose"), "true");
  EXPECT_EQ(http.Requests()[1].Query("config_filter"), "/log.+/");
}

// An empty array still prints the brief header row and OK. With --json, the "[]" body is echoed.
TEST_F(BrokerConfigTest, EmptyJsonAndFailures) {
  http.Register("GET", "/admin/brokers/0/configs", {.status = 200, .body = "[]"}, 2);
  EXPECT_EQ(Run({"broker-config", "0"}).out, "Name   Value   Sensitive?   \nOK\n");
  EXPECT_EQ(Run({"broker-config", "0", "--json"}).out, "[]\n");
  http.Register("GET", "/admin/brokers/7/configs", {.status = 404, .body = kNotFound});
  EXPECT_EQ(Run({"broker-config", "7"}).err, kNotFoundText);
  // -c without a broker id fails before any request, so only three of the four runs reach the
  // server.
  EXPECT_EQ(Run({"broker-config", "-c", "a=1"}).err,
            "FAILED\nBroker id is required. The value must be 0 or greater.\n\n");
  EXPECT_EQ(http.Requests().size(), 3u);
}

// The PATCH stub serves two calls. Unlike entity-config, broker-config accepts any key name, and
// --verbose does not change the confirmation text.
TEST_F(BrokerConfigTest, ChangeTakesAnyKey) {
  http.Register("PATCH", "/admin/brokers/1", StubResponse{.status = 202}, 2);
  auto r = Run({"broker-config", "--broker", "1", "--config", "num.io.threads=8", "--verbose"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Broker configuration updated.\nOK\n");
  // -d resets the listed keys instead of setting them, so keys without '=' are accepted here.
  EXPECT_EQ(Run({"broker-config", "1", "-c", "num.io.threads;x.y", "-d"}).out,
            "Broker configuration updated.\nOK\n");
  // Without -d, a key lacking '=' fails parsing, so this run adds no request.
  auto malformed = Run({"broker-config", "1", "-c", "num.io.threads"});
  EXPECT_EQ(malformed.err,
            "FAILED\nParsing configuration option failed.\n"
            "num.io.threads\nConfiguration value must have format KEY=VALUE.\n\n");

  // Two requests in total: the malformed run sent nothing.
  ASSERT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(*http.Requests()[0].body, R"({"configs":[{"name":"num.io.threads","value":"8"}]})");
  EXPECT_EQ(*http.Requests()[1].body,
            R"({"configs":[{"name":"num.io.threads","reset_to_default":true},)"
            R"({"name":"x.y","reset_to_default":true}]})");

  // A server error on the change is reported like any other API failure, with its message after
  // the status code.
  http.Register("PATCH", "/admin/brokers/1",
                {.status = 404,
                 .body = R"({"error_code":404,"message":"Configuration 'x' does not exist."})"});
  EXPECT_EQ(Run({"broker-config", "1", "-c", "x=1"}).err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 404. "
            "Configuration 'x' does not exist.\n\n");
}

// In public mode, a change with --config is refused as incorrect usage, printed to out, and
// nothing is sent.
TEST_F(BrokerConfigTest, PublicModeOnlyShows) {
  PublicMode();
  auto refused = Run({"broker-config", "1", "--config", "a=1"});
  EXPECT_EQ(refused.out.rfind("Incorrect Usage: ", 0), 0u) << refused.out;
  EXPECT_TRUE(http.Requests().empty());
}

class EntityConfigTest : public CommandTest {};

// --user and --client each add a path segment, and the user segment comes first when both are
// given. --user-default and --client-default add an empty name, giving "//". Names are
// percent-encoded: '/', ' ', '?', '#' and '%' become %2F, %20, %3F, %23 and %25.
TEST_F(EntityConfigTest, EntityPaths) {
  struct Case {
    std::vector<std::string> flags;
    const char* path;
  } cases[] = {
      {{"--user", "u-alice"}, "/admin/entities/users/u-alice/configs"},
      {{"--user", "s-svc"}, "/admin/entities/users/s-svc/configs"},
      {{"--client", "app1"}, "/admin/entities/clients/app1/configs"},
      {{"--user", "u-alice", "--client", "app1"},
       "/admin/entities/users/u-alice/clients/app1/configs"},
      {{"--client", "app1", "--user-default"}, "/admin/entities/users//clients/app1/configs"},
      {{"--user-default"}, "/admin/entities/users//configs"},
      {{"--client-default"}, "/admin/entities/clients//configs"},
      {{"--user", "u-a/b c", "--client-default"},
       "/admin/entities/users/u-a%2Fb%20c/clients//configs"},
      {{"--client", "app?1#%"}, "/admin/entities/clients/app%3F1%23%25/configs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    std::vector<std::string> args = {"entity-config"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    // The count taken before each run lets each case check that exactly one request was added.
    const std::size_t before = http.Requests().size();
    // Each case registers only its own expected path before running.
    http.Register("GET", c.path, {.status = 200, .body = "[]"});
    auto r = Run(args);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(http.Requests().size(), before + 1);
    EXPECT_EQ(http.Requests().back().path, c.path);
  }
}

// These checks run before any request. The user must start with lowercase "u-" or "s-", so
// "U-alice" fails. Each name flag excludes its default flag. At least one entity is required, even
// when -c is given.
TEST_F(EntityConfigTest, EntityFlagsRefusedBeforeAnyRequest) {
  const std::string prefix =
      "The user principal must be prefixed with either 'u-' for a user, or 's-' for a service "
      "ID.";
  const std::string noName =
      "Entity name is required. Specify a user principal, client ID or both.";
  struct Case {
    std::vector<std::string> flags;
    std::string failure;
  } cases[] = {
      {{"--user", "alice"}, prefix},
      {{"--user", "U-alice"}, prefix},
      {{"--user", "u-a", "--user-default"},
       "Either '--user' or '--user-default' flags can be specified, but not both."},
      {{"--client", "c", "--client-default", "--user", "u-a"},
       "Either '--client' or '--client-default' flags can be specified, but not both."},
      {{}, noName},
      {{"-c", "producer_byte_rate=1"}, noName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    std::vector<std::string> args = {"entity-config"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    auto r = Run(args);
    EXPECT_EQ(r.err, "FAILED\n" + c.failure + "\n\n");
    EXPECT_TRUE(http.Requests().empty());
  }
}

// Entity configs print as a two-column Name/Value table, without the Sensitive? column the broker
// tables have.
TEST_F(EntityConfigTest, ShowsQuotas) {
  const std::string body =
      R"([{"name":"producer_byte_rate","value":"1024"},{"name":"request_percentage","value":"50"}])";
  http.Register("GET", "/admin/entities/clients/app1/configs", {.status = 200, .body = body}, 2);
  EXPECT_EQ(Run({"entity-config", "--client", "app1"}).out,
            "Name                 Value   \n"
            "producer_byte_rate   1024   \n"
            "request_percentage   50   \n"
            "OK\n");
  // --json echoes the array body as received plus a newline.
  EXPECT_EQ(Run({"entity-config", "--client", "app1", "--json"}).out, body + "\n");
}

// Entity changes send a bare JSON array of entries, not the {"configs": [...]} object used by
// cluster and broker changes. Reset entries are sorted by key, so consumer_byte_rate comes before
// request_percentage.
TEST_F(EntityConfigTest, ChangeSendsTheBareListOfEntries) {
  const char* path = "/admin/entities/users/u-alice/clients/app1/configs";
  http.Register("PATCH", path, StubResponse{.status = 202}, 2);
  auto r = Run({"entity-config", "--user", "u-alice", "--client", "app1", "--config",
                "producer_byte_rate=1024", "--json"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Entity configuration updated.\nOK\n");
  EXPECT_EQ(Run({"entity-config", "--user", "u-alice", "--client", "app1", "-d", "-c",
                 "request_percentage;consumer_byte_rate"})
                .out,
            "Entity configuration updated.\nOK\n");

  ASSERT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(http.Requests()[0].method, "PATCH");
  EXPECT_EQ(*http.Requests()[0].body, R"([{"name":"producer_byte_rate","value":"1024"}])");
  EXPECT_EQ(*http.Requests()[1].body, R"([{"name":"consumer_byte_rate","reset_to_default":true},)"
                                      R"({"name":"request_percentage","reset_to_default":true}])");
}

// Every -c option is checked before sending. One invalid key fails the whole command, naming the
// offending option and key, and no request is made.
TEST_F(EntityConfigTest, OnlyQuotaKeysAreSent) {
  // A valid key before the bad one must not be sent on its own.
  auto r = Run({"entity-config", "--client", "app1", "-c", "producer_byte_rate=1", "-c",
                "num.io.threads=8"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "FAILED\nParsing configuration option failed.\nnum.io.threads=8\n"
            "Configuration key 'num.io.threads' is not valid. See 'tarnix ov help entity-config' "
            "for a list of valid configuration keys.\n\n");
  EXPECT_TRUE(http.Requests().empty());
}

}  // namespace
}  // namespace testing_orvel
