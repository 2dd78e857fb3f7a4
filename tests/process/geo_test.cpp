// Geo-replication as the host runs it: the real executable against the admin API stand-in,
// which keeps destination clusters and geo-replicators; and the API key, which only
// `geo-cluster-apikey` may show, kept out of every trace. What each command prints for each
// answer is tested in-process (tests/unit/commands/geo_test.cpp).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class GeoTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server_.Start(), std::nullopt);
    home_.WriteHostConfig({{"CloudName", ""}});
    home_.WriteTarnix({{"access-token", "tok"}}, json::object());
    home_.WriteSettings({{"api-url", server_.URL()}});
  }

  ProcessResult Ov(const std::vector<std::string>& args) {
    ProcessResult r = RunOrvel(home_, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
  }

  // The state of each geo-replicator of `destination`, by name.
  std::map<std::string, std::string> States(const std::string& destination) {
    ProcessResult r = Ov({"geo-cluster", "-d", destination, "--json"});
    std::map<std::string, std::string> states;
    for (const json& g : json::parse(r.out).value("georeplicators", json::array())) {
      states[g["name"]] = g["status"];
    }
    return states;
  }

  adminapi::Server server_{{.seed = 3}};
  TempHome home_;
};

TEST_F(GeoTest, TopicIsReplicatedPausedResumedAndRemoved) {
  // The cluster adds itself as a destination with the key it issued.
  json key = json::parse(Ov({"geo-cluster-apikey", "--json"}).out);
  ASSERT_EQ(key["name"].get<std::string>().size(), 5u);
  EXPECT_EQ(key["api_address"], server_.URL());
  const std::string address = key["api_address"], apiKey = key["api_key"];
  EXPECT_EQ(Ov({"geo-cluster-add", "-r", address, "-k", apiKey, "-n", "self"}).out,
            "Added destination cluster ID destination-1.\nOK\n");
  EXPECT_NE(Ov({"geo-cluster-add", "-r", address, "-k", apiKey}).err.find("Status code: 409."),
            std::string::npos);
  EXPECT_EQ(Ov({"geo-clusters"}).out, "Destination cluster ID   \ndestination-1   \nOK\n");

  auto created = Ov({"geo-replicator-create", "-d", "destination-1", "-t",
                     "demo-topic-1,demo-topic-2", "-p", "east."});
  EXPECT_NE(created.out.find("demo-topic-2   RUNNING   "), std::string::npos) << created.out;
  EXPECT_NE(created.out.find("east.demo-topic-2   \nOK\n"), std::string::npos) << created.out;
  EXPECT_NE(Ov({"geo-replicator-create", "-d", "destination-1", "-t", "demo-topic-1"})
                .err.find("Status code: 409."),
            std::string::npos);

  struct Step {
    const char* command;
    const char* state;  // of demo-topic-1 afterwards
  } steps[] = {{"geo-replicator-pause", "PAUSED"},
               {"geo-replicator-resume", "RUNNING"},
               {"geo-replicator-pause", "PAUSED"},
               {"geo-replicator-restart", "RUNNING"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    EXPECT_TRUE(Ov({s.command, "-d", "destination-1", "-n", "demo-topic-1"})
                    .out.ends_with("accepted.\nOK\n"));
    auto states = States("destination-1");
    EXPECT_EQ(states["demo-topic-1"], s.state);
    EXPECT_EQ(states["demo-topic-2"], "RUNNING");
  }

  Ov({"geo-replicator-delete", "-d", "destination-1", "-n", "demo-topic-2"});
  EXPECT_EQ(States("destination-1"),
            (std::map<std::string, std::string>{{"demo-topic-1", "RUNNING"}}));

  // Unknown IDs and names are refused with the service's error body.
  struct Refused {
    std::vector<std::string> args;
    std::string message;
  } refused[] = {
      {{"geo-cluster", "-d", "nope"}, "Destination cluster 'nope' does not exist."},
      {{"geo-replicator-pause", "-d", "destination-1", "-n", "demo-topic-2"},
       "Geo-replicator 'demo-topic-2' of destination cluster 'destination-1' does not exist."},
      {{"geo-replicator-create", "-d", "destination-1", "-t", "missing"},
       "Topic 'missing' does not exist."},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(Ov(r.args).err,
              "FAILED\nOrvel API request failed:\nError response from server. Status code: 404. " +
                  r.message + "\n\n");
  }

  EXPECT_EQ(Ov({"geo-cluster-remove", "-d", "destination-1"}).out, "OK\n");
  EXPECT_EQ(Ov({"geo-clusters"}).out, "Destination cluster ID   \nOK\n");
}

// With the request trace on, wherever it goes, the key is masked in the bodies that carry it
// and hidden where a server quotes it back.
TEST(GeoSecrets, ApiKeyIsShownOnlyAsTheResultOfGeoClusterApikey) {
  struct Variant {
    const char* name;
    bool traceToFile;
    std::map<std::string, std::string> env;
  } variants[] = {
      {"trace on standard error", false, {}},
      {"trace to a file", true, {}},
      {"plug-in log to the trace", false, {{"TARNIX_TRACE", "true"}}},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    adminapi::Server server({});
    ASSERT_EQ(server.Start(), std::nullopt);
    TempHome home;
    const auto traceFile = home.root() / "trace.log";
    home.WriteHostConfig(
        {{"CloudName", ""}, {"Trace", v.traceToFile ? traceFile.string() : "true"}});
    home.WriteTarnix({{"access-token", "tok"}}, json::object());
    home.WriteSettings({{"api-url", server.URL()}});
    home.env.insert(v.env.begin(), v.env.end());
    auto trace = [&](const ProcessResult& r) {
      return v.traceToFile ? ReadFile(traceFile) : r.err;
    };

    ProcessResult issued = RunOrvel(home, {"geo-cluster-apikey", "-n", "k1"});
    const std::string marker = "--api-key ";
    std::size_t at = issued.out.find(marker);
    ASSERT_NE(at, std::string::npos) << issued.out << issued.err;
    const std::string key = issued.out.substr(at + marker.size(), 44);
    EXPECT_EQ(issued.out.find(key, at + marker.size() + key.size()), std::string::npos);
    EXPECT_NE(trace(issued).find(R"("api_key":"[PRIVATE DATA HIDDEN]")"), std::string::npos)
        << trace(issued);

    const std::vector<std::string> add = {"geo-cluster-add", "-r", server.URL(), "-k", key};
    ProcessResult added = RunOrvel(home, add);
    EXPECT_EQ(added.out, "Added destination cluster ID destination-1.\nOK\n");
    // Refused by a server that quotes the key in its error message.
    server.Inject(
        {.method = "POST",
         .path = "/georeplication/destinationclusters",
         .status = 401,
         .body = json{{"error_code", 401}, {"message", "Key " + key + " refused."}}.dump()});
    ProcessResult quoted = RunOrvel(home, add);
    EXPECT_NE(quoted.err.find("Key [PRIVATE DATA HIDDEN] refused."), std::string::npos)
        << quoted.err;
    // An undefined flag is a usage error; its text does not repeat the values given.
    ProcessResult usage = RunOrvel(home, {"geo-cluster-add", "-k", key, "--trace", "info"});
    EXPECT_NE(usage.out.find("Incorrect Usage"), std::string::npos) << usage.out;

    for (const ProcessResult* r : {&added, &quoted, &usage}) {
      EXPECT_EQ(r->status, 0);
      EXPECT_EQ(r->out.find(key), std::string::npos) << r->out;
      EXPECT_EQ(r->err.find(key), std::string::npos) << r->err;
      EXPECT_EQ(trace(*r).find(key), std::string::npos) << trace(*r);
    }
    EXPECT_NE(trace(quoted).find("Key [PRIVATE DATA HIDDEN] refused."), std::string::npos)
        << trace(quoted);
    EXPECT_EQ(issued.err.find(key), std::string::npos) << issued.err;
    EXPECT_EQ(trace(issued).find(key), std::string::npos) << trace(issued);
  }
}

}  // namespace
}  // namespace testing_orvel
