// Consumer group commands as the host runs them: the real executable, answers on standard
// input, against the admin API stand-in, whose committed offsets show what a reset did.
#include <chrono>
#include <ctime>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class GroupsTest : public testing::Test {
 protected:
  void SetUp() override {
    home_.WriteTarnix({{"access-token", "tok"}}, json::object());
    Start();
  }
  // A fresh stand-in: three demo topics, an active group half way through demo-topic-1 and an
  // idle group at its end.
  void Start() {
    server_ = std::make_unique<adminapi::Server>(adminapi::Options{.seed = 3});
    ASSERT_EQ(server_->Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_->URL()}});
  }

  // An empty input closes the child's standard input at once, so any prompt reads end-of-file.
  ProcessResult Orvel(const std::vector<std::string>& args, const std::string& input = "") {
    return RunOrvel(home_, args, input);
  }
  // The group's offsets as the stand-in reports them: committed and end offset per partition.
  std::vector<std::pair<std::int64_t, std::int64_t>> Offsets(const std::string& group) {
    // Reads the offsets through the plug-in's own group command. An error there appears in r.err,
    // and json::parse throws on non-JSON output.
    auto r = Orvel({"group", group, "--json"});
    EXPECT_EQ(r.err, "");
    std::vector<std::pair<std::int64_t, std::int64_t>> offsets;
    const json detail = json::parse(r.out);
    for (const json& o : detail["offsets"]) {
      // The pairs are (current_offset, end_offset), in the order of the record's "offsets" array.
      offsets.emplace_back(o["current_offset"], o["end_offset"]);
    }
    return offsets;
  }

  TempHome home_;
  std::unique_ptr<adminapi::Server> server_;
};

// Only "y\n" commits. A bare newline, "n" and a closed input (the "" case) all leave the default
// N, and the output is then marked PREVIEW ONLY.
TEST_F(GroupsTest, ResetIsCommittedOnlyWhenTheAnswerIsYes) {
  struct Case {
    const char* input;
    bool commits;
  } cases[] = {{"y\n", true}, {"n\n", false}, {"\n", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.input + "'");
    // The server restarts for each case, so Requests() below counts only this case's requests.
    Start();
    auto r =
        Orvel({"group-reset", "demo-group-idle", "--all-topics", "--mode", "earliest"}, c.input);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(
        r.out.starts_with("Do you want to commit the changes for group 'demo-group-idle'? [y/N]> "))
        << r.out;
    EXPECT_EQ(r.out.find("PREVIEW ONLY") == std::string::npos, c.commits) << r.out;
    EXPECT_TRUE(r.out.ends_with("demo-topic-1   2           0   \nOK\n")) << r.out;
    int patches = 0;
    // A bool adds 0 or 1, so this counts the PATCH requests.
    for (const auto& request : server_->Requests()) patches += request.method == "PATCH";
    EXPECT_EQ(patches, 1) << "a piped answer is given before the one request";
    const auto offsets = Offsets("demo-group-idle");
    ASSERT_EQ(offsets.size(), 3u);
    // The idle group starts at each partition's end, so without a commit the current offset still
    // equals the end; with "earliest" committed, every partition is at 0.
    for (auto [current, end] : offsets) EXPECT_EQ(current, c.commits ? 0 : end);
  }
}

TEST_F(GroupsTest, DatetimeResetFindsTheFirstRecordNotOlder) {
  // The stand-in's topics are a week old, their records spread evenly over that week.
  auto at = [](std::chrono::hours ago) {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - ago);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    return std::string(text);
  };
  auto preview = [&](const std::string& value) {
    auto r = Orvel({"group-reset", "demo-group-idle", "-t", "demo-topic-1", "-m", "datetime", "-v",
                    value, "--dry-run", "--json"});
    std::vector<std::int64_t> offsets;
    for (const json& o : json::parse(r.out)) offsets.push_back(o["offset"]);
    return offsets;
  };
  const auto ends = Offsets("demo-group-idle");  // the idle group is at the end
  ASSERT_EQ(ends.size(), 3u);
  // Eight days lies before the first record, so the offset is 0. Eighty-four hours is half the
  // week, so the offset lands near half the end offset. A day ahead lies past the last record, so
  // the offset is the end.
  auto older = preview(at(std::chrono::hours(8 * 24)));
  auto middle = preview(at(std::chrono::hours(84)));
  auto future = preview(at(std::chrono::hours(-24)));
  for (std::size_t p = 0; p < ends.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(older[p], 0);
    // Allows one record either way. For example, an end offset of 100 accepts 49 to 51.
    EXPECT_NEAR(middle[p], ends[p].second / 2.0, 1.0);
    EXPECT_EQ(future[p], ends[p].second);
  }
  EXPECT_EQ(Offsets("demo-group-idle"), ends);  // previews commit nothing
}

TEST_F(GroupsTest, GroupWithActiveMembersIsNeitherResetNorDeleted) {
  const auto before = Offsets("demo-group-active");
  // --execute against a group with members is refused with 409, and nothing reaches standard
  // output.
  auto refused = Orvel({"group-reset", "demo-group-active", "-a", "-m", "latest", "--execute"});
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 409. "
            "Consumer group 'demo-group-active' has active members; stop them before resetting "
            "offsets.\n\n");
  // A dry run is still allowed for the active group, since it only previews.
  EXPECT_NE(Orvel({"group-reset", "demo-group-active", "-a", "-m", "latest", "--dry-run"})
                .out.find("PREVIEW ONLY"),
            std::string::npos);
  EXPECT_EQ(Offsets("demo-group-active"), before);

  // --force does not override the refusal for a group that still has members.
  auto notEmpty = Orvel({"group-delete", "demo-group-active", "--force"});
  EXPECT_NE(notEmpty.err.find("Status code: 409"), std::string::npos) << notEmpty.err;
  auto deleted = Orvel({"group-delete", "demo-group-idle"}, "y\n");
  EXPECT_EQ(deleted.err, "");
  EXPECT_TRUE(deleted.out.ends_with("Consumer group demo-group-idle deleted successfully.\nOK\n"))
      << deleted.out;
  // After the idle group is deleted, only the active group is listed.
  EXPECT_EQ(Orvel({"groups"}).out, "Group ID   \ndemo-group-active   \nOK\n");
}

}  // namespace
}  // namespace testing_orvel
