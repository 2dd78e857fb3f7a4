// The topic commands as the host runs them: the real executable against the admin API
// stand-in, with answers on standard input, the exit status of a missing private
// configuration, and changes that the stand-in keeps or refuses. What the commands print for
// each answer is tested in-process (tests/unit/commands).
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class TopicsTest : public testing::Test {
 protected:
  // Over HTTPS the stand-in's certificate is its own, so the platform turns verification off.
  void Start(int seed, bool tls = false) {
    server_ = std::make_unique<adminapi::Server>(adminapi::Options{.tls = tls, .seed = seed});
    ASSERT_EQ(server_->Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_->URL()}});
    tls_ = tls;
  }
  void Private() {
    json tarnix = {{"access-token", "tok"}};
    if (tls_) tarnix["SSLDisabled"] = true;
    home_.WriteTarnix(tarnix, json::object());
  }
  std::vector<standin::RecordedRequest> Requests() { return server_->Requests(); }

  TempHome home_;
  std::unique_ptr<adminapi::Server> server_;
  bool tls_ = false;
};

std::string QueryValue(const standin::RecordedRequest& r, const std::string& key) {
  auto it = r.query.find(key);
  return it == r.query.end() ? "<none>" : it->second;
}

TEST_F(TopicsTest, PagesAreShownWhileTheAnswerIsYes) {
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "HTTPS" : "HTTP");
    Start(45, tls);  // three pages of 20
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
}

// What the JSON note advises: with nobody to answer (input from /dev/null) every page shows.
TEST_F(TopicsTest, EveryPageWithoutQuestionsAndTheJSONNoteThatSaysSo) {
  Start(1001);  // 51 pages of 20, two of 1000
  Private();
  auto json = RunOrvel(home_, {"topics", "--json"});
  EXPECT_EQ(json::parse(json.out).size(), 1000u);
  EXPECT_EQ(json.err.rfind("This is page 1 of 2 (1000 topics a page).", 0), 0u) << json.err;

  auto all = RunOrvel(home_, {"topics"});
  EXPECT_EQ(all.err, "");
  EXPECT_NE(all.out.find("demo-topic-0001   \n"), std::string::npos);
  EXPECT_NE(all.out.find("Show next page? (51 of 51)"), std::string::npos);
  EXPECT_TRUE(all.out.ends_with("demo-topic-1001   \nOK\n"))
      << all.out.substr(all.out.size() - 200);
}

// A large topic is shown under a limit on address space that leaves room for little more than
// its body and its table.
TEST_F(TopicsTest, ALargeTopicIsShownUnderALimitOnAddressSpace) {
#ifdef ORVEL_SANITIZE
  GTEST_SKIP() << "the sanitizers' shadow memory alone passes any such limit";
#endif
  server_ = std::make_unique<adminapi::Server>(adminapi::Options{.topics = {{"wide", 20000}}});
  ASSERT_EQ(server_->Start(), std::nullopt);
  home_.WriteSettings({{"api-url", server_->URL()}});
  Private();
  auto r = testing_orvel::Run(
      "/bin/sh", {"-c", "ulimit -v 150000 && exec \"$0\" topic wide", ORVEL_BINARY}, home_.env);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n19999   "), std::string::npos);
  EXPECT_TRUE(r.out.ends_with("OK\n")) << r.err;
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

// The offset a reset to the earliest record would move to, per partition of demo-topic-1,
// as the stand-in previews it for a group.
std::string EarliestOffsets(const std::string& url) {
  httplib::Client client(url);
  auto res = client.Patch("/admin/consumergroups/demo-group-idle",
                          R"({"topic":"demo-topic-1","mode":"earliest"})", "application/json");
  if (!res) return "no answer";
  std::string offsets;
  for (const json& r : json::parse(res->body))
    offsets += std::to_string(r["offset"].get<int>()) + " ";
  return offsets;
}

TEST_F(TopicsTest, ChangesAreKeptByTheStandIn) {
  Start(3);
  Private();
  auto run = [this](const std::vector<std::string>& args, const std::string& input = "") {
    auto r = RunOrvel(home_, args, input);
    EXPECT_EQ(r.err, "") << testing::PrintToString(args);
    return r.out;
  };
  EXPECT_EQ(run({"topic-create", "new", "-p", "2", "-r", "2", "-c", "retention.ms=1000"}),
            "Created topic new\nOK\n");
  EXPECT_NE(run({"topics"}).find("\nnew   \n"), std::string::npos);
  std::string shown = run({"topic", "new"});
  EXPECT_NE(shown.find("new          false       2                 2   \n"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("retention.ms   1000   \n"), std::string::npos) << shown;

  run({"topic-update", "new", "-c", "cleanup.policy=compact"});
  run({"topic-update", "new", "-c", "retention.ms", "--default"});
  shown = run({"topic", "new"});
  EXPECT_NE(shown.find("cleanup.policy   compact   \nOK\n"), std::string::npos) << shown;

  EXPECT_EQ(run({"topic-partitions-set", "new", "-p", "3", "-a", "2=2:0"}),
            "Updated topic new\nOK\n");
  shown = run({"topic", "new"});
  EXPECT_NE(shown.find("\n2              2        [2 0]      [2 0]   \n"), std::string::npos)
      << shown;

  EXPECT_EQ(run({"topic-delete", "new"}, "y\n"),
            "Really delete topic 'new'? [y/N]> y\nTopic new deleted successfully\nOK\n");
  auto gone = RunOrvel(home_, {"topic", "new"});
  EXPECT_NE(gone.err.find("Topic 'new' does not exist."), std::string::npos) << gone.err;

  // Records below an offset go; partitions left out keep theirs.
  EXPECT_EQ(EarliestOffsets(server_->URL()), "0 0 0 ");
  EXPECT_EQ(run({"topic-delete-records", "demo-topic-1", "-p", "0:100;2:159"}, "yes\n"),
            "Really delete records from topic 'demo-topic-1'? [y/N]> yes\n"
            "Deleted records on topic demo-topic-1\nOK\n");
  EXPECT_EQ(EarliestOffsets(server_->URL()), "100 0 159 ");
}

TEST_F(TopicsTest, StandInRefusesWhatTheServiceWouldAndChangesNothing) {
  Start(3);
  Private();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"topic-create", "demo-topic-1"}, "Status code: 409. Topic 'demo-topic-1' already exists."},
      {{"topic-partitions-set", "demo-topic-1", "-p", "3"},
       "Status code: 422. Topic 'demo-topic-1' already has 3 partitions; the new count must be "
       "greater."},
      {{"topic-partitions-set", "demo-topic-1", "-p", "5", "-a", "3=0:1;4=0:7"},
       "Status code: 422. Invalid replica assignment for partition 4."},
      {{"topic-update", "nope", "-c", "retention.ms=1"},
       "Status code: 404. Topic 'nope' does not exist."},
      {{"topic-delete-records", "demo-topic-1", "-f", "-p", "0:10;1:149"},
       "Status code: 422. Offset 149 is out of range for partition 1 (end 148)."},
      {{"topic-delete", "nope", "-f"}, "Status code: 404. Topic 'nope' does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = RunOrvel(home_, c.args);
    EXPECT_EQ(r.err, "FAILED\nOrvel API request failed:\nError response from server. " + c.message +
                         "\n\n");
    EXPECT_EQ(r.out, "");
  }
  std::string shown = RunOrvel(home_, {"topic", "demo-topic-1"}).out;
  EXPECT_NE(shown.find("demo-topic-1   false       3                 3   \n"), std::string::npos)
      << shown;
  EXPECT_EQ(EarliestOffsets(server_->URL()), "0 0 0 ");
}

}  // namespace
}  // namespace testing_orvel
