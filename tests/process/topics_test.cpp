// `ov topics` as the host runs it: the real executable against the admin API stand-in, with
// answers on standard input and the exit status of a missing private configuration. What
// the commands print for each answer is tested in-process (tests/unit/commands).
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class TopicsTest : public testing::Test {
 protected:
  void Start(int seed) {
    server_ = std::make_unique<adminapi::Server>(adminapi::Options{.seed = seed});
    ASSERT_EQ(server_->Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_->URL()}});
  }
  void Private() { home_.WriteTarnix({{"access-token", "tok"}}, json::object()); }
  std::vector<adminapi::RecordedRequest> Requests() { return server_->Requests(); }

  TempHome home_;
  std::unique_ptr<adminapi::Server> server_;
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

}  // namespace
}  // namespace testing_orvel
