// The login token check of public mode, run by the real executable against the identity
// stand-in: which tokens are refreshed, what is written back, and how a failure ends.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "adminapi/server.h"
#include "process/harness.h"
#include "rcapi/server.h"

namespace {

using namespace testing_orvel;
using nlohmann::json;

constexpr const char* kNoLogin = "FAILED\nNot logged in. Run 'hoxa login' to log in.\n\n";

// Seconds since 1970, early enough in the current second that a process started now sees the
// same second.
std::int64_t StableNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  if (now - floor<seconds>(now) > milliseconds(500)) {
    std::this_thread::sleep_until(ceil<seconds>(now));
    now = system_clock::now();
  }
  return duration_cast<seconds>(now.time_since_epoch()).count();
}

struct RefreshCase {
  const char* name;
  int expiresIn;             // seconds from now
  const char* refreshToken;  // the host's; the identity stand-in accepts "refresh-0"
  bool viaEnvironment;       // the identity address comes from IAM_ENDPOINT
  bool refreshed;
  bool fails;
};

class TokenRefresh : public testing::TestWithParam<RefreshCase> {};

TEST_P(TokenRefresh, RefreshesWhenAboutToExpire) {
  const RefreshCase& c = GetParam();
  adminapi::Server admin({});
  ASSERT_EQ(admin.Start(), std::nullopt);
  rcapi::Server identity(
      {.clientId = "test-client", .clientSecret = "test-secret", .refreshTokens = {"refresh-0"}});
  ASSERT_EQ(identity.Start(), std::nullopt);

  TempHome home;
  home.env["IAM_CLIENT_ID"] = "test-client";
  home.env["IAM_CLIENT_SECRET"] = "test-secret";
  if (c.viaEnvironment) home.env["IAM_ENDPOINT"] = identity.URL();
  std::string token = "Bearer " + rcapi::MakeJWT(json{{"exp", StableNow() + c.expiresIn}}.dump());
  json before = {{"CloudName", "hoxa"},
                 {"IAMToken", token},
                 {"IAMRefreshToken", c.refreshToken},
                 {"IAMEndpoint", c.viaEnvironment ? "http://127.0.0.1:1" : identity.URL()},
                 {"Region", "eu-de"},
                 {"UsageStatsDisabled", true}};
  home.WriteHostConfig(before);
  home.WriteSettings({{"api-url", admin.URL()}});
  std::string written = ReadFile(home.HostConfigFile());

  ProcessResult r = RunOrvel(home, {"topics"});

  auto requests = identity.Requests();
  ASSERT_EQ(requests.size(), c.refreshed || c.fails ? 1u : 0u) << r.err;
  if (!requests.empty()) {
    const standin::RecordedRequest& q = requests[0];
    EXPECT_EQ(q.target, "/identity/token");
    EXPECT_EQ(q.Header("authorization"), "Basic dGVzdC1jbGllbnQ6dGVzdC1zZWNyZXQ=");
    EXPECT_EQ(q.Header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(q.body, std::string("grant_type=refresh_token&refresh_token=") + c.refreshToken +
                          "&response_type=cloud_iam");
  }
  if (c.fails) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kNoLogin);
  } else {
    EXPECT_EQ(r.err.find("Not logged in"), std::string::npos) << r.err;
  }
  if (!c.refreshed) {
    EXPECT_EQ(ReadFile(home.HostConfigFile()), written);
    return;
  }
  json after = json::parse(ReadFile(home.HostConfigFile()));
  std::string newToken = after.value("IAMToken", "");
  EXPECT_TRUE(newToken.starts_with("Bearer ey")) << newToken;
  EXPECT_NE(newToken, token);
  EXPECT_EQ(after.value("IAMRefreshToken", ""), "refresh-1");
  for (const char* key : {"IAMToken", "IAMRefreshToken"}) {
    after.erase(key);
    before.erase(key);
  }
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenRefresh,
    testing::Values(RefreshCase{"FourSecondsLeft", 4, "refresh-0", false, true, false},
                    RefreshCase{"FiveSecondsLeft", 5, "refresh-0", false, false, false},
                    RefreshCase{"IdentityAddressFromEnvironment", 0, "refresh-0", true, true,
                                false},
                    RefreshCase{"RefreshTokenRejected", 0, "stale", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TokenCheck, NoTokenEndsWithoutAskingAnyone) {
  rcapi::Server identity({.refreshTokens = {"refresh-0"}});
  ASSERT_EQ(identity.Start(), std::nullopt);
  TempHome home;
  home.WriteHostConfig(
      {{"CloudName", "hoxa"}, {"IAMRefreshToken", "refresh-0"}, {"IAMEndpoint", identity.URL()}});
  home.WriteSettings({{"api-url", "http://127.0.0.1:1"}});
  ProcessResult r = RunOrvel(home, {"topics"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kNoLogin);
  EXPECT_TRUE(identity.Requests().empty());
}

}  // namespace
