// `ov init` on the public cloud: the real orvel against the account stand-in (identity and
// resource controller) and the admin API stand-in, both on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>

#include "adminapi/server.h"
#include "process/harness.h"
#include "rcapi/server.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

std::string Failure(const std::string& message) { return "FAILED\n" + message + "\n\n"; }

class InitPublic : public ::testing::Test {
 protected:
  void SetUp() override {
    // No TLS is requested here, unlike the private fixture.
    admin_ = std::make_unique<adminapi::Server>(adminapi::Options{});
    ASSERT_EQ(admin_->Start(), std::nullopt);
    // Two ID lists. Which one init uses follows the host's API endpoint, as the ResourceIDs cases
    // check.
    home_.env["ORVEL_RESOURCE_IDS"] = "rid-prod";
    home_.env["ORVEL_TEST_RESOURCE_IDS"] = "rid-prod,rid-stage,rid-test";
    // rc_ is still null here, so the IAM endpoint stays empty until StartAccount rewrites the
    // config.
    WriteHost("https://api.cloud.example");
    // What an earlier init stored stays unless this one succeeds.
    home_.WriteSettings({{"api-url", "https://earlier.example"}});
  }

  void WriteHost(const std::string& apiEndpoint) {
    // "iam.localhost" and "resource-controller.localhost" both name this machine.
    std::string iam = rc_ ? "http://iam.localhost:" + std::to_string(rc_->Port()) : "";
    home_.WriteHostConfig({{"CloudName", "hoxa"},
                           {"IAMToken", LongLivedBearerToken()},
                           {"IAMRefreshToken", "refresh-0"},
                           {"IAMEndpoint", iam},
                           {"APIEndpoint", apiEndpoint},
                           {"SDKVersion", "0.1.1"}});
  }

  void StartAccount(std::vector<rcapi::Instance> instances, std::vector<rcapi::Key> keys,
                    int perPage = 20,
                    const std::string& apiEndpoint = "https://api.cloud.example") {
    rc_ = std::make_unique<rcapi::Server>(
        rcapi::Options{.perPage = perPage,
                       .accessToken = LongLivedBearerToken().substr(7),
                       .instances = instances,
                       .keys = keys});
    ASSERT_EQ(rc_->Start(), std::nullopt);
    // Must follow Start, so that WriteHost sees rc_ and its port.
    WriteHost(apiEndpoint);
  }

  std::string Stored() const {
    return json::parse(ReadFile(home_.SettingsFile())).value("api-url", "<none>");
  }

  // Request targets in arrival order, path with query, used to check which controller calls were
  // made and how often.
  std::vector<std::string> RCTargets() const {
    std::vector<std::string> out;
    for (const auto& r : rc_->Requests()) out.push_back(r.target);
    return out;
  }

  std::string AdminURL() const { return admin_->URL(); }

  TempHome home_;
  std::unique_ptr<adminapi::Server> admin_;
  // Null until StartAccount runs; the given-address cases never start it.
  std::unique_ptr<rcapi::Server> rc_;
};

// --- an address given with --api-url ---

struct GivenCase {
  const char* name;
  std::string url;  // "ADMIN" stands for the admin API stand-in's address
  int aliveStatus;  // 0: the stand-in's own answer
  // Status injected for GET /admin/cluster; 0 leaves that path alone.
  int clusterStatus;
  // A body starting with "{" is sent as JSON, anything else as HTML.
  std::string clusterBody;
  std::string err;  // empty: success
};

class GivenAddress : public InitPublic, public ::testing::WithParamInterface<GivenCase> {};

// A given address is probed and, unless a probe fails, stored. Each case injects the answers to
// /alive and /admin/cluster that it needs.
TEST_P(GivenAddress, IsCheckedThenStored) {
  const GivenCase& c = GetParam();
  std::string url = c.url == "ADMIN" ? AdminURL() : c.url;
  if (c.aliveStatus)
    admin_->Inject({.method = "GET", .path = "/alive", .status = c.aliveStatus, .body = ""});
  if (c.clusterStatus) {
    admin_->Inject(
        {.method = "GET",
         .path = "/admin/cluster",
         .status = c.clusterStatus,
         .contentType = c.clusterBody.starts_with("{") ? "application/json" : "text/html",
         .body = c.clusterBody});
  }
  ProcessResult r = RunOrvel(home_, {"init", "--api-url", url});
  EXPECT_EQ(r.status, 0);
  // Success prints only the endpoint line and OK, and replaces the earlier api-url.
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "API Endpoint: \t" + url + "\nOK\n");
    EXPECT_EQ(Stored(), url);
  } else {
    // Only the prefix is compared, because some messages end in text the test cannot fix, such as
    // NoAnswer's transport error.
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Stored(), "https://earlier.example");
  }
  for (const auto& request : admin_->Requests()) {
    if (request.path == "/alive") {
      // Nothing of the user's goes to an address before it has answered.
      EXPECT_EQ(request.headers.count("authorization"), 0u);
      EXPECT_EQ(request.headers.count("user-agent"), 0u);
    } else {
      // Every other probe, such as /admin/cluster, carries the host config's token.
      EXPECT_EQ(request.Header("authorization"), LongLivedBearerToken());
    }
  }
}

// Error body used with status 401 for the refused-access case.
const std::string kNoAccess = "{\"error_code\":40100,\"message\":\"Not authorized.\"}";

// 403 and 404 from /admin/cluster still store the address. A 401 with an error body is reported as
// refused access, a non-JSON 502 reports the raw body, and a URL without a scheme is invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenAddress,
    ::testing::Values(
        GivenCase{"Alive200", "ADMIN", 0, 200, "{}", ""},
        GivenCase{"Alive204", "ADMIN", 204, 200, "{}", ""},
        GivenCase{"OtherErrorCodeStillStores", "ADMIN", 0, 403,
                  "{\"error_code\":40300,\"message\":\"Forbidden.\"}", ""},
        GivenCase{"NotFoundStillStores", "ADMIN", 0, 404,
                  "{\"error_code\":404,\"message\":\"No cluster.\"}", ""},
        GivenCase{"BareHostName", "127.0.0.1:9443", 0, 0, "", Failure("Invalid URL.")},
        GivenCase{"Alive401", "ADMIN", 401, 0, "", Failure("Kafka admin API is unavailable. ")},
        GivenCase{"Alive503", "ADMIN", 503, 0, "", Failure("Kafka admin API is unavailable. ")},
        GivenCase{"NoAnswer", "http://127.0.0.1:1", 0, 0, "",
                  "FAILED\nKafka admin API is unavailable. GET http://127.0.0.1:1/alive: "},
        GivenCase{"AccessRefused", "ADMIN", 0, 401, kNoAccess,
                  Failure("You don't have permission to access the target instance. Run 'hoxa "
                          "resource service-instances' to list all service instances under "
                          "your account.")},
        // An answer that is no error body proves nothing about access.
        GivenCase{"AccessCheckWithoutErrorBody", "ADMIN", 0, 502, "<html>bad gateway</html>",
                  Failure("Orvel API request failed:\nError response from server. Status "
                          "code: 502; message: <html>bad gateway</html>")}),
    [](const auto& info) { return std::string(info.param.name); });

// With -a, the account lookup is skipped: the controller gets no request, even though it offers an
// instance and a key.
TEST_F(InitPublic, GivenAddressSkipsTheAccount) {
  StartAccount({{"g1", "kafka", "rid-prod"}}, {{"k1", "key", "rid-prod", "g1", "https://x"}});
  ProcessResult r = RunOrvel(home_, {"init", "-a", AdminURL()});
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(rc_->Requests().empty());
}

// --- an address found in a service key ---

TEST_F(InitPublic, OneInstanceOneKeyNeedsNoQuestion) {
  // g0 is marked removed and ignored, leaving one instance with one key, so nothing is asked. Of
  // the two comma-separated URLs in the key, the second is shown and stored.
  StartAccount(
      {{"g0", "kafka", "rid-prod", "removed"}, {"g1", "kafka", "rid-prod"}},
      {{"k1", "writer", "rid-prod", "g1", "https://first.example,https://second.example"}});
  ProcessResult r = RunOrvel(home_, {"init"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "API Endpoint: \thttps://second.example\nService Key: \twriter\nOK\n");
  EXPECT_EQ(Stored(), "https://second.example");
  // One instances query for the single resource ID, then one keys query.
  EXPECT_EQ(RCTargets(), (std::vector<std::string>{
                             "/v2/resource_instances?resource_id=rid-prod&type=service_instance",
                             "/v2/resource_keys?resource_id=rid-prod"}));
  // Every controller call goes to the controller host name with the host token.
  for (const auto& request : rc_->Requests()) {
    EXPECT_TRUE(request.Header("host").starts_with("resource-controller.localhost:"));
    EXPECT_EQ(request.Header("authorization"), LongLivedBearerToken());
  }
  // Neither life nor access of a key's address is checked.
  EXPECT_TRUE(admin_->Requests().empty());
}

// -i kafka is sent as a name query. Of g1's three keys the first is taken without a prompt, and
// g2's key is never considered.
TEST_F(InitPublic, NamedInstanceTakesItsFirstKeyWithoutAsking) {
  StartAccount({{"g1", "kafka", "rid-prod"}, {"g2", "other", "rid-prod"}},
               {{"k0", "foreign", "rid-prod", "g2", "https://other"},
                {"k1", "one", "rid-prod", "g1", "https://one"},
                {"k2", "two", "rid-prod", "g1", "https://two"},
                {"k3", "three", "rid-prod", "g1", "https://three"}});
  ProcessResult r = RunOrvel(home_, {"init", "-i", "kafka"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "API Endpoint: \thttps://one\nService Key: \tone\nOK\n");
  EXPECT_EQ(RCTargets().front(),
            "/v2/resource_instances?name=kafka&resource_id=rid-prod&type=service_instance");
}

// The keys come from every page of the controller's answer; only the instance's own are offered.
TEST_F(InitPublic, PromptsForInstanceAndKeyOverAllKeyPages) {
  std::vector<rcapi::Key> keys;
  // Five keys, only the third belonging to g1; at two per page the controller serves them over
  // three pages.
  for (int i = 1; i <= 5; ++i) {
    std::string n = std::to_string(i);
    keys.push_back({"k" + n, "key-" + n, "rid-prod", i == 3 ? "g1" : "g2", "https://admin-" + n});
  }
  StartAccount({{"g1", "alpha", "rid-prod"}, {"g2", "beta", "rid-prod"}}, keys, 2);
  // Answers 2, then 3: beta, then the third of beta's four keys, which is key-4.
  ProcessResult r = RunOrvel(home_, {"init"}, "2\n3\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "\nSelect an Orvel instance:\n1. alpha\n2. beta\nEnter a number> 2\n"
            "\nSelect a service key:\n1. key-1\n2. key-2\n3. key-4\n4. key-5\nEnter a number> 3\n"
            "API Endpoint: \thttps://admin-4\nService Key: \tkey-4\nOK\n");
  EXPECT_EQ(Stored(), "https://admin-4");
  EXPECT_EQ(RCTargets().size(), 4u);  // the instances, then three pages of keys
}

// The names are shown as entities; the chosen entry is found by its decorated name.
TEST_F(InitPublic, ChoicesShowDecoratedNames) {
  StartAccount({{"g1", "alpha", "rid-prod"}, {"g2", "beta", "rid-prod"}},
               {{"k1", "one", "rid-prod", "g2", "https://beta"}});
  // Turns colour on, so names are wrapped in escape sequences, and the answer must still map back
  // to the right instance.
  home_.env["HOXA_COLOR"] = "true";
  ProcessResult r = RunOrvel(home_, {"init"}, "2\n");
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("1. \x1b[36;1malpha\x1b[0m\n2. \x1b[36;1mbeta\x1b[0m\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(Stored(), "https://beta");
}

struct ListCase {
  const char* name;
  // Host API endpoint, which decides which ID list init reads.
  const char* apiEndpoint;
  bool builtIn;  // no lists in the environment
  // IDs expected in query order. The first ID's key is what the answer 1 leads to.
  std::vector<std::string> resourceIDs;
};

class ResourceIDs : public InitPublic, public ::testing::WithParamInterface<ListCase> {};

// Active instances of every ID are joined in list order, so the prompt shows them that way.
TEST_P(ResourceIDs, FollowTheHostsAPIEndpoint) {
  const ListCase& c = GetParam();
  // Without the environment lists, init uses its built-in list, compared here with
  // ORVEL_RESOURCE_IDS from the build.
  if (c.builtIn) {
    home_.env.erase("ORVEL_RESOURCE_IDS");
    home_.env.erase("ORVEL_TEST_RESOURCE_IDS");
  }
  std::vector<rcapi::Instance> instances;
  std::vector<rcapi::Key> keys;
  for (const std::string& id : c.resourceIDs) {
    // The controller returns the instances in reverse, yet the prompt shows them in ID order,
    // since init queries one ID at a time.
    instances.insert(instances.begin(), {"g-" + id, "in-" + id, id});  // listed in reverse
    keys.push_back({"k-" + id, "key-" + id, id, "g-" + id, "https://" + id});
  }
  StartAccount(instances, keys, 20, c.apiEndpoint);
  ProcessResult r = RunOrvel(home_, {"init"}, "1\n");
  EXPECT_EQ(r.err, "");
  std::vector<std::string> asked;
  for (const auto& request : rc_->Requests()) {
    if (request.path == "/v2/resource_instances")
      asked.push_back(request.query.find("resource_id")->second);
  }
  EXPECT_EQ(asked, c.resourceIDs);
  // The multi-ID cases all have three IDs. The single-ID case asks nothing, so its unused answer
  // does no harm.
  if (c.resourceIDs.size() > 1) {
    EXPECT_NE(r.out.find("1. in-" + c.resourceIDs[0] + "\n2. in-" + c.resourceIDs[1] + "\n3. in-" +
                         c.resourceIDs[2] + "\n"),
              std::string::npos)
        << r.out;
  }
  EXPECT_EQ(Stored(), "https://" + c.resourceIDs[0]);
}

// Production reads ORVEL_RESOURCE_IDS, the test and stage endpoints read ORVEL_TEST_RESOURCE_IDS,
// and BuiltInProduction clears both and expects the compiled-in list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceIDs,
    ::testing::Values(
        ListCase{"Production", "https://api.cloud.example", false, {"rid-prod"}},
        ListCase{
            "Test", "https://api.test.cloud.example", false, {"rid-prod", "rid-stage", "rid-test"}},
        ListCase{"Stage",
                 "https://api.stage1.cloud.example",
                 false,
                 {"rid-prod", "rid-stage", "rid-test"}},
        ListCase{"BuiltInProduction", "https://api.cloud.example", true, {ORVEL_RESOURCE_IDS}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AccountFailure {
  const char* name;
  std::vector<std::string> args;
  std::vector<rcapi::Instance> instances;
  std::vector<rcapi::Key> keys;
  // When set, this fault is injected into the controller so that one path fails with it.
  std::optional<standin::Fault> fault;
  // Expected stderr prefix.
  std::string err;
};

class AccountFailures : public InitPublic, public ::testing::WithParamInterface<AccountFailure> {};

TEST_P(AccountFailures, StoreNothing) {
  const AccountFailure& c = GetParam();
  StartAccount(c.instances, c.keys);
  if (c.fault) rc_->Inject(*c.fault);
  std::vector<std::string> args{"init"};
  // The case's flags follow "init".
  args.insert(args.end(), c.args.begin(), c.args.end());
  ProcessResult r = RunOrvel(home_, args);  // no answers: a question fails at the end of input
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
  EXPECT_EQ(Stored(), "https://earlier.example");
}

// Two active instances sharing the name kafka, and two keys of g1, shared by the failure cases.
const rcapi::Instance kA{"g1", "kafka", "rid-prod"};
const rcapi::Instance kB{"g2", "kafka", "rid-prod"};
const rcapi::Key kKey1{"k1", "one", "rid-prod", "g1", "https://one"};
const rcapi::Key kKey2{"k2", "two", "rid-prod", "g1", "https://two"};
// Controller error body whose code, incident ID and message appear in the reported error.
const std::string kFault = R"({"error_code":500,"message":"Down.","incident_id":"inc-7"})";

// Each case must keep the earlier api-url. The cases cover a fault while reading instances or
// keys, only inactive instances, a name matching none or two instances, unanswered prompts, keys
// that belong only to another instance, and a key with an empty admin URL.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountFailures,
    ::testing::Values(
        AccountFailure{"InstancesUnreadable",
                       {},
                       {kA},
                       {kKey1},
                       standin::Fault{.path = "/v2/resource_instances", .body = kFault},
                       Failure("Failed to get Orvel instances under your account.\n Error "
                               "response from server. Error code: 500. Incident ID: inc-7. Down.")},
        AccountFailure{"NoInstances",
                       {},
                       {{"g1", "kafka", "rid-prod", "inactive"}},
                       {},
                       {},
                       Failure("No Orvel instances found under your account. Run 'hoxa resource "
                               "service-instance-create' to create one.")},
        AccountFailure{"NoMatchingInstance",
                       {"-i", "kafka"},
                       {{"g1", "kafka", "rid-prod", "inactive"}},
                       {},
                       {},
                       Failure("No Orvel instance 'kafka' found under your account. Run 'hoxa "
                               "resource service-instances' to list all Orvel instances.")},
        AccountFailure{"DuplicatedInstance",
                       {"--instance-name", "kafka"},
                       {kA, kB},
                       {kKey1},
                       {},
                       Failure("Multiple Orvel instances 'kafka' found under your account. Run "
                               "'hoxa ov init' interactively or 'hoxa ov init -a "
                               "KAFKA_ADMIN_URL'.")},
        AccountFailure{"InstanceNotChosen",
                       {},
                       {kA, kB},
                       {kKey1},
                       {},
                       "FAILED\nNo Orvel instance was selected.\n "},
        AccountFailure{"KeysUnreadable",
                       {},
                       {kA},
                       {kKey1},
                       standin::Fault{.path = "/v2/resource_keys", .body = kFault},
                       Failure("Failed to get Orvel service keys under your account.\n Error "
                               "response from server. Error code: 500. Incident ID: inc-7. Down.")},
        AccountFailure{"NoKeys",
                       {},
                       {kA},
                       {{"k9", "foreign", "rid-prod", "g2", "https://x"}},
                       {},
                       Failure("No service key found for selected Orvel instance. Run 'hoxa "
                               "resource service-key-create' to create one.")},
        AccountFailure{"KeyNotChosen",
                       {},
                       {kA},
                       {kKey1, kKey2},
                       {},
                       "FAILED\nNo Orvel service key was selected.\n "},
        AccountFailure{"KeyWithoutAdminURL",
                       {},
                       {kA},
                       {{"k1", "one", "rid-prod", "g1", ""}},
                       {},
                       Failure("Failed to get kafka_admin_url from specified service key, please "
                               "make sure you provide a valid service key name binded with Orvel "
                               "instance.")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testing_orvel
