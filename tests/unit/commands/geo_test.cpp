// The geo-replication commands run in-process against stubbed admin API answers: destination
// clusters and geo-replicators.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_fixture.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

constexpr const char* kDestinations = "/georeplication/destinationclusters";

// Builds a stubbed error answer that carries the same status as both the HTTP status and
// "error_code", e.g. ErrorBody(404, "x") gives {"error_code":404,"message":"x"} with status 404.
StubResponse ErrorBody(int status, const std::string& message) {
  return JSONBody({{"error_code", status}, {"message", message}}, status);
}

// Expected standard-error text for an API error: the status and the server's message follow a
// fixed prefix inside Failure, so APIFailure(404, m) is what a command prints after ErrorBody(404,
// m).
std::string APIFailure(int status, const std::string& message) {
  return Failure("Orvel API request failed:\nError response from server. Status code: " +
                 std::to_string(status) + ". " + message);
}

// A geo-replicator record whose origin topic is its own name and whose destination topic is that
// name with "east." in front, so Replicator("a", "RUNNING") gives the "east.a" seen in the printed
// tables.
json Replicator(const std::string& name, const std::string& status) {
  return {{"name", name},
          {"status", status},
          {"origin_bootstrap_servers", "b0:9093"},
          {"origin_topic_name", name},
          {"destination_topic_name", "east." + name}};
}

class GeoTest : public CommandTest {
 protected:
  // A flag failure is printed alone, and no request is made.
  void ExpectRefused(const std::vector<std::string>& args, const std::string& message) {
    SCOPED_TRACE(testing::PrintToString(args));
    // Counting the requests made before this run lets the helper follow earlier runs in the same
    // test; checking for an empty request list would fail there.
    std::size_t before = http.Requests().size();
    auto r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The failure text is the whole of standard error and nothing reaches standard output.
    EXPECT_EQ(r.err, Failure(message));
    EXPECT_EQ(http.Requests().size(), before);
  }
};

TEST_F(GeoTest, ClustersAreListedInResponseOrder) {
  // The second stubbed answer, an empty array, serves the second run and shows that an empty list
  // still prints the header row and OK.
  http.Register("GET", kDestinations, {JSONBody({"west", "east"}), JSONBody(json::array())});
  auto r = Run({"geo-clusters"});
  ASSERT_EQ(r.err, "");
  // Each cell, the header included, is followed by three spaces, and rows keep the order of the
  // returned array (west before east) rather than being sorted.
  EXPECT_EQ(r.out, "Destination cluster ID   \nwest   \neast   \nOK\n");
  EXPECT_EQ(Run({"geo-clusters"}).out, "Destination cluster ID   \nOK\n");
  ASSERT_EQ(http.Requests().size(), 2u);
  // The request URL is the fixture's admin base joined with the path.
  EXPECT_EQ(http.Requests()[0].url, "https://admin.example/georeplication/destinationclusters");
  EXPECT_EQ(http.Requests()[0].method, "GET");
}

// With --json each command echoes the raw response body byte for byte plus a newline, with no OK
// line.
TEST_F(GeoTest, JsonIsTheBodyAsReceivedWithoutOk) {
  // Odd spacing, a trailing space and characters such as "%" and "<" would be lost if the body
  // were parsed and dumped again, so an exact match proves the body is passed through untouched.
  const std::string list = R"([ "west","east" ])";
  const std::string cluster = R"({"id":"west", "odd":"100% <raw>"})";
  const std::string created = R"([{"name":"t"}] )";
  const std::string key = R"({"name":"k","api_address":"https://a","api_key":"K"})";
  http.Register("GET", kDestinations, {.body = list});
  http.Register("GET", std::string(kDestinations) + "/west", {.body = cluster});
  http.Register("POST", kDestinations, {.body = cluster});
  http.Register("POST", std::string(kDestinations) + "/west/georeplicators", {.body = created});
  http.Register("POST", "/georeplication/apikey", {.body = key});
  struct Case {
    std::vector<std::string> args;
    std::string body;
  } cases[] = {
      {{"geo-clusters", "--json"}, list},
      {{"geo-cluster", "-d", "west", "--json"}, cluster},
      {{"geo-cluster-add", "-r", "https://a", "-k", "K", "--json"}, cluster},
      {{"geo-replicator-create", "-d", "west", "-t", "t", "--json"}, created},
      {{"geo-cluster-apikey", "--json"}, key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.out, c.body + "\n");
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(GeoTest, ClusterDetailsWithItsGeoReplicators) {
  // The second geo-replicator has only a name and a destination topic; its row leaves the missing
  // status and origin columns as blank padding.
  http.Register("GET", std::string(kDestinations) + "/west",
                JSONBody({{"name", "West"},
                          {"id", "west"},
                          {"api_address", "https://west:8443"},
                          {"skip_ssl_validation", true},
                          {"georeplicators",
                           {Replicator("orders", "RUNNING"),
                            {{"name", "bare"}, {"destination_topic_name", "bare"}}}}}));
  auto r = Run({"geo-cluster", "--destination", "west"});
  ASSERT_EQ(r.err, "");
  // Columns are as wide as their widest cell plus three spaces, and the last cell of each row
  // keeps just three trailing spaces: "Name" widens to fit "orders" (6 + 3 = 9 characters), and
  // "Status" to fit "RUNNING" (7 + 3 = 10).
  EXPECT_EQ(r.out,
            "Details of destination cluster west\n"
            "Cluster ID   Cluster name   REST API URL        Skip SSL validation?   \n"
            "west         West           https://west:8443   true   \n"
            "\n"
            "Geo-replicator details\n"
            "Name     Status    Origin bootstrap servers   Origin topic   Destination topic   \n"
            "orders   RUNNING   b0:9093                    orders         east.orders   \n"
            "bare                                                         bare   \n"
            "OK\n");
}

TEST_F(GeoTest, ClusterWithoutGeoReplicatorsShowsTheirHeaderOnly) {
  // The destination ID is percent-encoded as a single path segment, the space as %20 and the slash
  // as %2F, so "a b/c" does not split the path.
  http.Register("GET", std::string(kDestinations) + "/a%20b%2Fc",
                JSONBody({{"id", "a b/c"}, {"api_address", "https://x"}}));
  auto r = Run({"geo-cluster", "-d", "a b/c"});
  ASSERT_EQ(r.err, "");
  EXPECT_TRUE(
      r.out.ends_with("https://x      false   \n\nGeo-replicator details\n"
                      "Name   Status   Origin bootstrap servers   Origin topic   "
                      "Destination topic   \nOK\n"))
      << r.out;
}

TEST_F(GeoTest, DestinationIsRequiredAndArgumentsAreIgnored) {
  // A bare word is not taken as the destination, and --force does not stand in for it. This
  // message has no final period, unlike the one from geo-cluster-add and the geo-replicator
  // commands.
  ExpectRefused({"geo-cluster", "west"}, "--destination is a required flag");
  ExpectRefused({"geo-cluster-remove", "west", "--force"}, "--destination is a required flag");
}

TEST_F(GeoTest, UnknownDestinationIsAnAPIFailure) {
  http.Register("GET", std::string(kDestinations) + "/nope",
                ErrorBody(404, "Destination cluster 'nope' does not exist."));
  http.Register("DELETE", std::string(kDestinations) + "/nope",
                ErrorBody(404, "Destination cluster 'nope' does not exist."));
  // A 404 from either the GET or the DELETE yields the common API-failure text and empty standard
  // output, with or without --json.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"geo-cluster", "-d", "nope", "--json"}, {"geo-cluster-remove", "-d", "nope"}}) {
    auto r = Run(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, APIFailure(404, "Destination cluster 'nope' does not exist."));
  }
}

TEST_F(GeoTest, RemoveAsksTheServerToForceOnlyWhenTold) {
  // Two 202 answers with no body serve the two runs; each prints only OK.
  http.Register("DELETE", std::string(kDestinations) + "/west", StubResponse{.status = 202}, 2);
  auto plain = Run({"geo-cluster-remove", "--destination", "west"});
  EXPECT_EQ(plain.out, "OK\n");
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(Run({"geo-cluster-remove", "-d", "west", "-f"}).out, "OK\n");
  ASSERT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(http.Requests()[0].url,
            "https://admin.example/georeplication/destinationclusters/west");
  // -f adds force=true to the query string; the plain run is checked only for its path and its
  // empty body.
  EXPECT_EQ(http.Requests()[1].Query("force"), "true");
  EXPECT_EQ(http.Requests()[0].body.value_or(""), "");
}

TEST_F(GeoTest, AddChecksItsFlagsInOrder) {
  // Checks run in a fixed order: the address must be present, then well formed, and only then is
  // the key required. So a malformed address is reported even when -k is also missing.
  ExpectRefused({"geo-cluster-add"}, "--api-address is a required flag.");
  ExpectRefused({"geo-cluster-add", "-k", "KEY"}, "--api-address is a required flag.");
  ExpectRefused({"geo-cluster-add", "-r", "dest.example"}, "The format of the URL is invalid.");
  ExpectRefused({"geo-cluster-add", "--api-address", "https://dest.example"},
                "--api-key is a required flag.");
}

TEST_F(GeoTest, AddAcceptsOnlyAbsoluteHttpAddressesWithAHost) {
  // Each valid address must succeed and send exactly one POST.
  http.RegisterRepeatable("POST", kDestinations, JSONBody({{"id", "d1"}}, 201));
  const char* valid[] = {
      "https://dest.example", "HTTPS://dest.example:8443",      "Http://10.0.0.1:80/api/v1",
      "http://[::1]:8080",    "https://u:p@dest.example/",      "https://dest.example/a%20b?x=%zz",
      "http://dest.example:", "https://dest.example/#fragment",
  };
  // Every invalid form is refused locally with one message and no request. These include a missing
  // scheme or host, a scheme other than http(s), a non-numeric port, whitespace, an unclosed IPv6
  // bracket and a bad percent escape in the path, while the same escape in a query is accepted
  // above.
  const char* invalid[] = {
      "dest.example",       // no scheme
      "dest.example:8443",  // the host taken for a scheme
      "/admin/api",         // an absolute path only
      "ftp://dest.example",
      "https:/only/a/path",
      "https:///path",
      "https://",
      "https:dest.example",
      "http://:8080",
      "http://dest.example:port",
      "http://dest example",
      "http://dest.example/%zz",
      "http://dest.example/\t",
      "http://[::1",
      "http://u{x}@dest.example",
      "https ://dest.example",
      "https://dest.example#fragment",  // taken into the host
  };
  std::size_t requests = 0;
  for (const char* address : valid) {
    SCOPED_TRACE(address);
    auto r = Run({"geo-cluster-add", "-r", address, "-k", "KEY"});
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(http.Requests().size(), ++requests);
    // The sent api_address equals the literal as typed, so uppercase schemes, an empty port and a
    // trailing slash are not normalized.
    EXPECT_EQ(json::parse(*http.Requests().back().body)["api_address"], address);
  }
  for (const char* address : invalid) {
    ExpectRefused({"geo-cluster-add", "-r", address, "-k", "KEY"},
                  "The format of the URL is invalid.");
  }
}

TEST_F(GeoTest, AddSendsTheRecordAndPrintsTheNewIdButNeverTheKey) {
  http.Register("POST", kDestinations,
                JSONBody({{"name", "east"}, {"id", "dest-7"}, {"api_address", "https://e"}}, 201),
                2);
  // Without -n the record still carries "name":"", and skip_ssl_validation is left out rather than
  // sent as false.
  auto plain = Run({"geo-cluster-add", "--api-address", "https://e", "--api-key", "SECRET-KEY"});
  auto full = Run({"geo-cluster-add", "-r", "https://e", "-k", "SECRET-KEY", "-n", "east <&>",
                   "--skip-ssl-validation"});
  for (const auto& r : {plain, full}) {
    // Both runs print the id taken from the response ("dest-7"); the key never appears in the
    // output.
    EXPECT_EQ(r.out, "Added destination cluster ID dest-7.\nOK\n");
    EXPECT_EQ(r.err, "");
  }
  ASSERT_EQ(http.Requests().size(), 2u);
  // The exact string match fixes the key order as name, api_address, api_key and then
  // skip_ssl_validation.
  EXPECT_EQ(*http.Requests()[0].body,
            R"({"name":"","api_address":"https://e","api_key":"SECRET-KEY"})");
  EXPECT_EQ(*http.Requests()[1].body,
            R"({"name":"east \u003c\u0026\u003e","api_address":"https://e",)"
            R"("api_key":"SECRET-KEY","skip_ssl_validation":true})");
}

// A server that quotes the request back in its refusal must not get the key onto the screen.
TEST_F(GeoTest, AddFailureHidesTheKeyTheServerQuoted) {
  // The first answer is a JSON error quoting the key twice; the second is a non-JSON 502 page that
  // contains the key.
  http.Register("POST", kDestinations,
                {ErrorBody(401, "API key SECRET-KEY was refused by https://e; check SECRET-KEY."),
                 {.status = 502, .body = "<html>bad gateway for SECRET-KEY</html>"}});
  auto refused = Run({"geo-cluster-add", "-r", "https://e", "-k", "SECRET-KEY"});
  EXPECT_EQ(refused.out, "");
  // Every occurrence of the key in the server message is replaced, not just the first.
  EXPECT_EQ(refused.err, APIFailure(401,
                                    "API key [PRIVATE DATA HIDDEN] was refused by https://e; check "
                                    "[PRIVATE DATA HIDDEN]."));
  auto gateway = Run({"geo-cluster-add", "-r", "https://e", "-k", "SECRET-KEY", "--json"});
  EXPECT_EQ(gateway.out, "");
  // Only the masked fragment is checked for the HTML body, and --json does not change how the
  // failure is reported.
  EXPECT_NE(gateway.err.find("bad gateway for [PRIVATE DATA HIDDEN]"), std::string::npos)
      << gateway.err;
  EXPECT_EQ(gateway.err.find("SECRET-KEY"), std::string::npos) << gateway.err;
}

TEST_F(GeoTest, ApiKeyPrintsTheArgumentsForAddingThisCluster) {
  // The name, address and key printed by the command come from the response, not from the request.
  http.Register(
      "POST", "/georeplication/apikey",
      JSONBody({{"name", "x7k2q"}, {"api_address", "https://me:8443"}, {"api_key", "K-1"}}, 201));
  auto r = Run({"geo-cluster-apikey"});
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "API key labelled 'x7k2q' was created. Copy & paste the following arguments when "
            "adding this cluster as a geo-replication destination cluster with 'tarnix ov "
            "geo-cluster-add'\n\n--api-address https://me:8443 --api-key K-1\n\nOK\n");
  Run({"geo-cluster-apikey", "--name", "mine"});
  ASSERT_EQ(http.Requests().size(), 2u);
  // Without --name the request still sends "name":"", and -n/--name fills it as typed.
  EXPECT_EQ(*http.Requests()[0].body, R"({"name":""})");
  EXPECT_EQ(*http.Requests()[1].body, R"({"name":"mine"})");
}

TEST_F(GeoTest, ApiKeyFailure) {
  // A refused key label is reported through the common API-failure text with nothing on standard
  // output.
  http.Register("POST", "/georeplication/apikey",
                ErrorBody(409, "An API key labelled 'mine' already exists."));
  auto r = Run({"geo-cluster-apikey", "-n", "mine"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, APIFailure(409, "An API key labelled 'mine' already exists."));
}

TEST_F(GeoTest, CreateChecksItsFlagsInOrder) {
  const std::string destination = "--destination is a required flag.";
  const std::string topics = "--topics is a required flag.";
  const std::string from = "--from must be 'earliest' or 'latest'.";
  // The destination is checked first, then the topics, then --from, so a bad --from value is
  // reported only once -d and -t are present.
  ExpectRefused({"geo-replicator-create"}, destination);
  ExpectRefused({"geo-replicator-create", "-t", "a", "-f", "soon"}, destination);
  ExpectRefused({"geo-replicator-create", "-d", "west", "-f", "soon"}, topics);
  ExpectRefused({"geo-replicator-create", "-d", "west", "-t", "a", "-f", "soon"}, from);
  // --from ignores case (LATEST and Earliest are accepted below) but not surrounding spaces, so
  // "earliest " is refused.
  ExpectRefused({"geo-replicator-create", "-d", "west", "-t", "a", "--from", "earliest "}, from);
}

// Topics are split at commas without trimming, so "a ,b" sends "a " and "b". The prefix and offset
// fields appear only when given, and the --from value is sent with the case it was typed in.
TEST_F(GeoTest, CreateSplitsTheTopicsAndSendsTheModeAsTyped) {
  http.RegisterRepeatable("POST", std::string(kDestinations) + "/west/georeplicators",
                          JSONBody(json::array(), 201));
  struct Case {
    std::vector<std::string> flags;
    std::string body;
  } cases[] = {
      {{"-t", "a"}, R"({"topics":[{"name":"a"}]})"},
      {{"-t", "a,b", "-p", "east.", "-f", "LATEST"},
       R"({"topics":[{"name":"a"},{"name":"b"}],"georeplicated_topic_prefix":"east.",)"
       R"("initial_consumer_offset":"LATEST"})"},
      {{"--topics", "a ,b", "--from", "Earliest"},
       R"({"topics":[{"name":"a "},{"name":"b"}],"initial_consumer_offset":"Earliest"})"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"geo-replicator-create", "-d", "west"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    SCOPED_TRACE(testing::PrintToString(args));
    auto r = Run(args);
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(http.Requests().back().body.has_value());
    EXPECT_EQ(*http.Requests().back().body, c.body);
  }
}

TEST_F(GeoTest, CreatePrintsTheNewGeoReplicators) {
  // The three answers are used in order by the three runs: two new geo-replicators, none, then a
  // 404.
  http.Register("POST", std::string(kDestinations) + "/west/georeplicators",
                {JSONBody({Replicator("a", "RUNNING"), Replicator("bb", "RUNNING")}, 201),
                 JSONBody(json::array(), 201), ErrorBody(404, "Topic 'zz' does not exist.")});
  auto r = Run({"geo-replicator-create", "-d", "west", "-t", "a,bb"});
  ASSERT_EQ(r.err, "");
  // Column widths follow the rows: Status is 10 wide here (RUNNING 7 + 3) but 9 in the empty table
  // below (the header "Status" 6 + 3).
  EXPECT_EQ(r.out,
            "Geo-replicator details\n"
            "Name   Status    Origin bootstrap servers   Origin topic   Destination topic   \n"
            "a      RUNNING   b0:9093                    a              east.a   \n"
            "bb     RUNNING   b0:9093                    bb             east.bb   \n"
            "OK\n");
  EXPECT_EQ(Run({"geo-replicator-create", "-d", "west", "-t", "a"}).out,
            "Geo-replicator details\n"
            "Name   Status   Origin bootstrap servers   Origin topic   Destination topic   \n"
            "OK\n");
  // A create failure is reported through the common API-failure text even with --json.
  auto failed = Run({"geo-replicator-create", "-d", "west", "-t", "zz", "--json"});
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, APIFailure(404, "Topic 'zz' does not exist."));
}

TEST_F(GeoTest, StateChangesAndDeleteAddressOneGeoReplicator) {
  // The geo-replicator name "orders/1" is encoded as one path segment, with the slash as %2F.
  const std::string replicator = std::string(kDestinations) + "/west/georeplicators/orders%2F1";
  // Three 202 answers serve the pause, resume and restart runs; delete has its own registration.
  http.Register("PUT", replicator + "/status", StubResponse{.status = 202}, 3);
  http.Register("DELETE", replicator, StubResponse{.status = 202});
  struct Case {
    const char* command;
    const char* method;
    std::string path;
    std::optional<std::string> body;
    const char* done;
  } cases[] = {
      {"geo-replicator-pause", "PUT", replicator + "/status", R"({"status":"PAUSED"})",
       "Geo-replicator pause accepted."},
      {"geo-replicator-resume", "PUT", replicator + "/status", R"({"status":"RUNNING"})",
       "Geo-replicator resume accepted."},
      {"geo-replicator-restart", "PUT", replicator + "/status", R"({"status":"RESTART"})",
       "Geo-replicator restart accepted."},
      {"geo-replicator-delete", "DELETE", replicator, std::nullopt,
       "Geo-replicator successfully deleted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ExpectRefused({c.command, "-n", "orders/1"}, "--destination is a required flag.");
    // A bare positional name is not taken as --name, and the missing destination is reported
    // before the missing name.
    ExpectRefused({c.command, "-d", "west", "orders/1"}, "--name is a required flag.");
    auto r = Run({c.command, "--destination", "west", "--name", "orders/1"});
    EXPECT_EQ(r.out, std::string(c.done) + "\nOK\n");
    EXPECT_EQ(r.err, "");
    ASSERT_FALSE(http.Requests().empty());
    const StubRequest& sent = http.Requests().back();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.path, c.path);
    // value_or("") treats an absent and an empty body alike, so the delete case only checks that
    // no content was sent; the state changes must send exactly {"status":...}.
    EXPECT_EQ(sent.body.value_or(""), c.body.value_or(""));
  }
}

TEST_F(GeoTest, StateChangeFailureIsReportedWithoutSuccessMessage) {
  const std::string replicator = std::string(kDestinations) + "/west/georeplicators/gone";
  const std::string message = "Geo-replicator 'gone' of destination cluster 'west' does not exist.";
  // The same 404 serves all three PUT state changes and the DELETE; none of them prints its
  // success line.
  http.Register("PUT", replicator + "/status", ErrorBody(404, message), 3);
  http.Register("DELETE", replicator, ErrorBody(404, message));
  for (const char* command : {"geo-replicator-pause", "geo-replicator-resume",
                              "geo-replicator-restart", "geo-replicator-delete"}) {
    SCOPED_TRACE(command);
    auto r = Run({command, "-d", "west", "-n", "gone"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, APIFailure(404, message));
  }
}

TEST_F(GeoTest, CommandsAreOfferedInPrivateModeOnly) {
  // In public mode geo-clusters is not offered: exit status 3 and no request.
  PublicMode();
  auto r = Run({"geo-clusters"});
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(http.Requests().empty());
}

}  // namespace
}  // namespace testing_orvel
