// The resource controller client against the account stand-in, over real HTTP.
#include <gtest/gtest.h>

#include "plugin/api/public/rc_client.h"
#include "plugin/i18n/i18n.h"
#include "process/harness.h"
#include "rcapi/server.h"

namespace {

using orvel::api::NewRCAPIClient;
using orvel::api::RCAPIClient;

using testing_orvel::kUserAgent;
constexpr const char* kKeysPath = "/v2/resource_keys";

std::vector<rcapi::Key> Keys(int n) {
  std::vector<rcapi::Key> keys;
  for (int i = 1; i <= n; ++i) {
    std::string id = std::to_string(i);
    keys.push_back({"key-" + id, "name-" + id, "rid", "guid-1", "https://admin-" + id});
  }
  return keys;
}

class RCClientTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_FALSE(orvel::i18n::Init("en_US")); }

  void Start(rcapi::Options options, const std::string& token = "Bearer tok") {
    server_ = std::make_unique<rcapi::Server>(std::move(options));
    ASSERT_EQ(server_->Start(), std::nullopt);
    home_.WriteHostConfig({{"CloudName", "hoxa"}, {"IAMToken", token}});
    context_ = std::make_unique<sdk::plugin::PluginContext>(
        home_.HostConfigDir(), "orvel", [](const sdk::Error& e) { FAIL() << e.message; });
    client_ = NewRCAPIClient(*context_, server_->URL());
  }

  std::vector<std::string> Targets() const {
    std::vector<std::string> out;
    for (const auto& r : server_->Requests()) out.push_back(r.target);
    return out;
  }

  testing_orvel::TempHome home_;
  std::unique_ptr<rcapi::Server> server_;
  std::unique_ptr<sdk::plugin::PluginContext> context_;
  std::unique_ptr<RCAPIClient> client_;
};

TEST_F(RCClientTest, SendsQueriesAndHeadersAndReadsRecords) {
  Start({.instances = {{"guid-1", "my kafka", "rid", "active"}}, .keys = Keys(1)});
  auto instances = client_->GetServiceInstances("rid", "my kafka");
  ASSERT_TRUE(instances) << instances.error().message;
  ASSERT_EQ(instances->size(), 1u);
  EXPECT_EQ((*instances)[0].GUID, "guid-1");
  EXPECT_EQ((*instances)[0].Name, "my kafka");
  EXPECT_EQ((*instances)[0].ResourceID, "rid");
  EXPECT_EQ((*instances)[0].State, "active");
  auto request = server_->Requests().back();
  EXPECT_EQ(request.Header("authorization"), "Bearer tok");
  EXPECT_EQ(request.Header("user-agent"), kUserAgent);
  EXPECT_EQ(request.Header("accept"), "application/json");

  ASSERT_TRUE(client_->GetServiceInstances("rid", ""));
  auto byName = client_->GetKeyResourcesByName("name-1");
  ASSERT_TRUE(byName) << byName.error().message;
  ASSERT_EQ(byName->size(), 1u);
  EXPECT_EQ((*byName)[0].ID, "key-1");
  EXPECT_EQ((*byName)[0].Credentials.InstanceID, "guid-1");
  EXPECT_EQ((*byName)[0].Credentials.KafkaAdminURL, "https://admin-1");
  EXPECT_EQ((*byName)[0].Credentials.APIKey, "apikey-key-1");
  ASSERT_TRUE(client_->GetKeyResourcesByResourceID("rid", [](std::int64_t) {}));
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{
                "/v2/resource_instances?name=my+kafka&resource_id=rid&type=service_instance",
                "/v2/resource_instances?resource_id=rid&type=service_instance",
                "/v2/resource_keys?name=name-1",
                "/v2/resource_keys?resource_id=rid",
            }));
}

TEST_F(RCClientTest, EmptyTokenSendsNoAuthorization) {
  Start({}, "");
  ASSERT_TRUE(client_->GetServiceInstances("rid", ""));
  EXPECT_EQ(server_->Requests().back().headers.count("authorization"), 0u);
}

TEST_F(RCClientTest, KeysAreJoinedOverAllPagesInstancesComeFromTheFirst) {
  Start({.perPage = 2,
         .instances = {{"g1", "a", "rid"}, {"g2", "b", "rid"}, {"g3", "c", "rid"}},
         .keys = Keys(5)});
  auto keys = client_->GetKeyResourcesByResourceID("rid", [](std::int64_t) {});
  ASSERT_TRUE(keys) << keys.error().message;
  std::vector<std::string> ids;
  for (const auto& k : *keys) ids.push_back(k.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"key-1", "key-2", "key-3", "key-4", "key-5"}));
  EXPECT_EQ(Targets(), (std::vector<std::string>{
                           "/v2/resource_keys?resource_id=rid",
                           "/v2/resource_keys?resource_id=rid&limit=2&start=2",
                           "/v2/resource_keys?resource_id=rid&limit=2&start=4",
                       }));

  auto instances = client_->GetServiceInstances("rid", "");
  ASSERT_TRUE(instances) << instances.error().message;
  EXPECT_EQ(instances->size(), 2u);
  EXPECT_EQ(server_->Requests().size(), 4u);
}

TEST_F(RCClientTest, NextUrlTextNullEndsPaging) {
  Start({.keys = Keys(3)});
  server_->Inject({.path = kKeysPath,
                   .status = 200,
                   .body = R"({"rows_count":1,"next_url":"null","resources":[{"id":"only"}]})"});
  auto keys = client_->GetKeyResourcesByResourceID("rid", [](std::int64_t) {});
  ASSERT_TRUE(keys) << keys.error().message;
  ASSERT_EQ(keys->size(), 1u);
  EXPECT_EQ((*keys)[0].ID, "only");
  EXPECT_EQ(server_->Requests().size(), 1u);
}

// Any answer but a 200 fails the whole operation, with the error body when there is one.
TEST_F(RCClientTest, AnswersOtherThan200AreErrors) {
  struct Case {
    int skip, status;
    std::string body, want;
  } cases[] = {
      {1, 500, R"({"error_code":500,"message":"boom","incident_id":"inc-1"})",
       "Error response from server. Error code: 500. Incident ID: inc-1. boom"},
      {0, 204, "", "Error response from server. Status code: . "},
      {0, 202, "{}", "Error response from server. Status code: . "},
      {0, 503, "", "Status code: 503; message: "},
  };
  Start({.perPage = 2, .keys = Keys(5)});
  for (const auto& c : cases) {
    server_->Inject({.path = kKeysPath, .status = c.status, .body = c.body, .skip = c.skip});
    auto keys = client_->GetKeyResourcesByResourceID("rid", [](std::int64_t) {});
    ASSERT_FALSE(keys) << c.status;
    EXPECT_NE(keys.error().message.find(c.want), std::string::npos)
        << c.status << ": " << keys.error().message;
  }
}

}  // namespace
