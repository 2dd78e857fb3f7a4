// The access management commands run in-process against stubbed answers of the private
// platform's services.
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "command_fixture.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

// The fixture stores this as the platform config's APIEndpoint, so IAM requests are expected at
// this address rather than at the admin API URL the settings hold.
constexpr const char* kPlatform = "https://tarnis.example:8443";
// The release CRN the commands build from cluster c1, namespace kafka and release demo as the
// constructor stores them; when a test changes those settings, the matching parts of the CRN
// change, as the "other ns" and "r2" case shows.
constexpr const char* kCRN = "crn:v1:tarnis:private:orvel:c1:n/kafka:r/demo::";
// kCRN as it appears in the boundTo query string, with colons as %3A and slashes as %2F.
constexpr const char* kEncodedCRN =
    "crn%3Av1%3Atarnis%3Aprivate%3Aorvel%3Ac1%3An%2Fkafka%3Ar%2Fdemo%3A%3A";
// Prefix of a service ID's CRN: ServiceID appends the uuid, and the API key lookup is expected to
// send this prefix plus the uuid as boundTo.
constexpr const char* kIDCRN = "crn:v1:tarnis:private:iam-identity::::serviceid:";

// Builds a service ID record in the shape the platform answers with. metadata holds iam_id ("iam-"
// + uuid), uuid and crn; entity holds name, description and a boundTo fixed to kCRN. For uuid "u1"
// the crn is kIDCRN followed by "u1", and the iam_id is "iam-u1".
json ServiceID(const std::string& uuid, const std::string& name, const std::string& desc = "") {
  return {{"metadata", {{"iam_id", "iam-" + uuid}, {"uuid", uuid}, {"crn", kIDCRN + uuid}}},
          {"entity", {{"boundTo", kCRN}, {"name", name}, {"description", desc}}}};
}

// A page of `count` service IDs named sid-<first> ... .
StubResponse IDsPage(int first, int count) {
  // A json array is needed even for count 0, so that "items" serializes as [] and not as null.
  json items = json::array();
  // For first 21 and count 20 this yields u21/sid-21 through u40/sid-40, so two pages built with
  // different `first` values never share an item.
  for (int i = first; i < first + count; ++i) {
    std::string n = std::to_string(i);
    items.push_back(ServiceID(std::string("u").append(n), std::string("sid-").append(n)));
  }
  // currentPage is 1 on every page built here, yet pages with different items (as in the 45-ID
  // test) are not treated as repeats, so a repeat is judged by the items rather than by this
  // field.
  return {.status = 200, .body = json{{"currentPage", 1}, {"items", items}}.dump()};
}

// A 200 answer that holds only an items array and no currentPage; Items({}) is the empty page that
// ends a listing.
StubResponse Items(const std::vector<json>& items) {
  return {.status = 200, .body = json{{"items", items}}.dump()};
}

// Fixture for the IAM commands in private mode; each test starts with a token, an endpoint, a
// cluster, a namespace and a release, which is everything the shared checks ask for.
class IamTest : public CommandTest {
 protected:
  IamTest() {
    // The token "tok" is what every request's Authorization header is expected to carry, as
    // "Bearer tok".
    PrivateConfig({{"access-token", "tok"}, {"APIEndpoint", kPlatform}, {"cluster-name", "c1"}});
    // Namespace kafka and release demo supply the n/kafka and r/demo parts of kCRN and the
    // namespaceId and serviceInstance of policy bodies.
    StoreSettings({{"api-url", kAdminURL}, {"namespace", "kafka"}, {"helm-release", "demo"}});
  }

  // The scope segment is "n/" plus the namespace, encoded twice: "n/kafka" becomes n%2fkafka and
  // then n%252fkafka. The uuid is appended unencoded, so a test with a uuid that needs encoding
  // writes the path by hand, as PolicyScopeIsTheNamespaceEncodedTwice does.
  static std::string PolicyPath(const std::string& uuid) {
    return "/iam-pap/acms/v1/scopes/n%252fkafka/service_ids/iam-" + uuid + "/policies";
  }
  // Service ID u1 named "app" with the given policies and API keys.
  void OneServiceID(const json& policies, const json& keys) {
    // One match in the listing means no choice prompt. The detail, policy and key lookups follow
    // in that order, and tests index Requests() by that order.
    http.Register("GET", "/iam-token/serviceids", Items({ServiceID("u1", "app", "the app")}));
    http.Register("GET", "/iam-token/serviceids/u1",
                  {.status = 200, .body = ServiceID("u1", "app", "the app").dump()});
    http.Register("GET", PolicyPath("u1"),
                  {.status = 200, .body = json{{"policies", policies}}.dump()});
    // keys must be a JSON array; get<std::vector<json>>() throws on anything else.
    http.Register("GET", "/iam-token/apikeys", Items(keys.get<std::vector<json>>()));
  }
};

// One page holding fewer than 20 IDs ends the listing without a prompt, so exactly one request is
// made, with currentpage 1 and pagesize 20.
TEST_F(IamTest, ServiceIDsListAtThePlatformsAddressWithTheEncodedReleaseCRN) {
  http.Register("GET", "/iam-token/serviceids", Items({ServiceID("u1", "app", "the app")}));
  auto r = Run({"iam-service-ids"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string("Service IDs bound to ") + kCRN +
                       "\nID   Name   Description   \nu1   app    the app   \nOK\n");
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].url, std::string(kPlatform) + "/iam-token/serviceids?boundTo=" +
                                        kEncodedCRN + "&currentpage=1&pagesize=20");
  EXPECT_EQ(http.Requests()[0].Header("Authorization"), "Bearer tok");
}

// -n and --helm-release replace the stored namespace and release in the CRN for this run only.
TEST_F(IamTest, ServiceIDsFlagsOverTheStoredRelease) {
  http.Register("GET", "/iam-token/serviceids", Items({}));
  auto r = Run({"iam-service-ids", "-n", "other ns", "--helm-release", "r2"});
  const std::string crn = "crn:v1:tarnis:private:orvel:c1:n/other ns:r/r2::";
  EXPECT_EQ(r.out, "There are no service IDs bound to " + crn + ".\nOK\n");
  // Query gives the decoded value, so it equals the raw CRN with its space, while the raw URL
  // below shows the space as + and the slash as %2F.
  EXPECT_EQ(http.Requests()[0].Query("boundTo"), crn);
  EXPECT_NE(http.Requests()[0].url.find("n%2Fother+ns%3Ar%2Fr2"), std::string::npos);
}

// A full page of 20 may have a successor, so the user is asked. The empty answer leads to a second
// request, and the empty second page then ends the listing with OK and no second prompt.
TEST_F(IamTest, ExactlyTwentyServiceIDsAskAndAnEmptyNextPageEndsWithOk) {
  http.Register("GET", "/iam-token/serviceids", {IDsPage(1, 20), Items({})});
  auto r = Run({"iam-service-ids"}, "\n");
  EXPECT_TRUE(r.out.ends_with("u20   sid-20      \nShow next page? [y/N] [Y/n]> \nOK\n")) << r.out;
  ASSERT_EQ(http.Requests().size(), 2u);
  // The follow-up request moves the page number to 2.
  EXPECT_EQ(http.Requests()[1].Query("currentpage"), "2");
}

// Pages of 20, 20 and 5: the two full pages each bring a prompt, answered "y" and "yes", and the
// short third page ends the listing without asking.
TEST_F(IamTest, FortyFiveServiceIDsShowThreeTablesAskingTwice) {
  http.Register("GET", "/iam-token/serviceids", {IDsPage(1, 20), IDsPage(21, 20), IDsPage(41, 5)});
  auto r = Run({"iam-service-ids"}, "y\nyes\n");
  EXPECT_NE(r.out.find("sid-20      \nShow next page? [y/N] [Y/n]> y\n                  \nu21"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("sid-40      \nShow next page? [y/N] [Y/n]> yes\n                  \nu41"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(r.out.ends_with("sid-45      \nOK\n")) << r.out;
  EXPECT_EQ(http.Requests().size(), 3u);
}

// Answering "n" stops after the first page, so only one request is made.
TEST_F(IamTest, DecliningTheNextPageEndsWithOk) {
  http.Register("GET", "/iam-token/serviceids", IDsPage(1, 20));
  auto r = Run({"iam-service-ids"}, "n\n");
  EXPECT_TRUE(r.out.ends_with("[Y/n]> n\nOK\n")) << r.out;
  EXPECT_EQ(http.Requests().size(), 1u);
}

// Nobody answers the question, which means yes: only the repeated page ends the listing.
TEST_F(IamTest, AListingThatRepeatsAPageEndsAsAFailure) {
  // RegisterRepeatable serves the same page without a limit, so the only thing that can stop the
  // listing is the repeat check.
  http.RegisterRepeatable("GET", "/iam-token/serviceids", IDsPage(1, 20));  // every page the same
  auto r = Run({"iam-service-ids"});
  EXPECT_EQ(
      r.err,
      "FAILED\nOrvel API request failed:\npage 2 repeats page 1: the server does not move on\n\n");
  // The repeat is detected on page 2, before any third request is sent.
  EXPECT_EQ(http.Requests().size(), 2u);
}

// Which text is shown depends on the body. A body with error_code and message gives the "Error
// response" line with the message. "{}", or a body with only errorMessage, gives the HTTP status
// line. An empty body gives the "Status code: N; message: " form with nothing after it.
TEST_F(IamTest, AnErrorWithoutErrorFieldsShowsTheStatusLine) {
  struct Case {
    StubResponse answer;
    std::string error;
  } cases[] = {
      {{.status = 404, .body = "{}"}, "404 Not Found"},
      {{.status = 503, .body = R"({"errorMessage":"busy"})"}, "503 Service Unavailable"},
      {{.status = 404, .body = R"({"error_code":404,"message":"gone"})"},
       "Error response from server. Status code: 404. gone"},
      {{.status = 502, .body = ""}, "Error response from server. Status code: 502; message: "},
  };
  for (const Case& c : cases) {
    http.Register("GET", "/iam-token/serviceids", c.answer);
    auto r = Run({"iam-service-ids"});
    // Each refusal fails the run with the API failure prefix and prints nothing on stdout.
    EXPECT_EQ(r.err, "FAILED\nOrvel API request failed:\n" + c.error + "\n\n");
    EXPECT_EQ(r.out, "");
  }
}

// The checks the commands share, in their order; none makes a request.
TEST_F(IamTest, SharedChecksFailBeforeAnyRequest) {
  struct Case {
    std::string what;
    // The platform config for this case; PrivateConfig replaces the one the constructor wrote,
    // which is why "no token" fails for want of a token.
    json tarnix;
    json settings;
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {"no endpoint",
       {{"cluster-name", "c1"}},
       {},
       {"iam-service-ids"},
       "The Tarnis endpoint could not be found.\nYou may need to run 'tarnix login'."},
      {"empty endpoint",
       {{"APIEndpoint", ""}},
       {},
       {"iam-service-id", "x"},
       "The Tarnis endpoint could not be found."},
      {"bad endpoint",
       {{"APIEndpoint", "http://h:port"}, {"cluster-name", "c1"}},
       {},
       {"iam-service-id-create", "x", "-r", "viewer"},
       "There was a problem loading the local Tarnis configuration:\n\"http://h:port\" is not a "
       "URL: invalid port"},
      {"no cluster",
       {{"APIEndpoint", kPlatform}},
       {},
       {"iam-service-ids"},
       "The Tarnis cluster name could not be loaded from the configuration."},
      {"empty cluster",
       {{"APIEndpoint", kPlatform}, {"cluster-name", ""}},
       {},
       {"iam-service-id", "x"},
       "The Tarnis cluster name could not be loaded"},
      {"no token",
       {{"APIEndpoint", kPlatform}, {"cluster-name", "c1"}},
       {},
       {"iam-add-release-to-team", "-t", "x"},
       "The access token could not be loaded"},
      {"no namespace",
       {{"APIEndpoint", kPlatform}, {"cluster-name", "c1"}},
       {{"helm-release", "demo"}},
       {"iam-service-ids"},
       "The namespace could not be loaded from the configuration. Please use --namespace"},
      {"no release",
       {{"APIEndpoint", kPlatform}, {"cluster-name", "c1"}},
       {{"namespace", "kafka"}},
       {"iam-service-id-create", "x", "-r", "viewer"},
       "The Helm release could not be loaded from the configuration."},
      {"no team",
       {{"APIEndpoint", kPlatform}, {"cluster-name", "c1"}, {"access-token", ""}},
       {{"namespace", "kafka"}, {"helm-release", "demo"}},
       {"iam-add-release-to-team"},
       "--team is a required flag."},
  };
  for (const Case& c : cases) {
    // Both the config and the settings are rewritten for each case, so no case inherits an
    // endpoint, token, namespace or release from the constructor or from an earlier case.
    PrivateConfig(c.tarnix);
    json settings = c.settings;
    // api-url is kept in every case, so each failure comes only from the setting the case leaves
    // out.
    settings["api-url"] = kAdminURL;
    StoreSettings(settings);
    auto r = Run(c.args);
    // rfind(prefix, 0) == 0 checks that err starts with the expected message; hints may follow it,
    // as after the endpoint message.
    EXPECT_EQ(r.err.rfind("FAILED\n" + c.error, 0), 0u) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
  }
  // Across all nine cases the stubs received nothing. The "no team" case passes an empty
  // access-token and still reaches the --team check, so the token check only asks that the key be
  // present.
  EXPECT_EQ(http.Requests().size(), 0u);
}

// iam-service-id refuses an empty cluster name in the shared checks, but iam-service-ids goes
// ahead and leaves the cluster part of the CRN empty, giving "orvel::n/kafka".
TEST_F(IamTest, AnEmptyClusterNameStillListsServiceIDs) {
  PrivateConfig({{"APIEndpoint", kPlatform}, {"cluster-name", ""}});
  http.Register("GET", "/iam-token/serviceids", Items({}));
  auto r = Run({"iam-service-ids"});
  EXPECT_EQ(
      r.out,
      "There are no service IDs bound to crn:v1:tarnis:private:orvel::n/kafka:r/demo::.\nOK\n");
}

// One table row per policy resource, each showing its policy's role displayName. Policy p2 has no
// roles, so its row's Role column is blank, and resources without serviceInstance or resource
// leave those columns blank.
TEST_F(IamTest, ServiceIDShowsDetailsPolicyRowsAndAPIKeys) {
  json policies = {
      {{"id", "p1"},
       {"roles", {{{"id", "crn:v1:tarnis:private:iam::::role:Editor"}, {"displayName", "Editor"}}}},
       {"resources",
        {{{"namespaceId", "kafka"},
          {"serviceName", "orvel"},
          {"serviceInstance", "r/demo"},
          {"resourceType", "cluster"}},
         {{"namespaceId", "kafka"},
          {"serviceName", "orvel"},
          {"serviceInstance", "r/demo"},
          {"resourceType", "topic"},
          {"resource", "t1"}}}}},
      {{"id", "p2"},
       {"roles", json::array()},
       {"resources", {{{"namespaceId", "kafka"}, {"resourceType", "group"}, {"resource", "g"}}}}}};
  json keys = {
      {{"metadata", {{"uuid", "k1"}}},
       {"entity",
        {{"boundTo", std::string(kIDCRN) + "u1"}, {"name", "app"}, {"description", "key"}}}}};
  // Registers the four answers the command asks for in order: listing, details of u1, its policies
  // and its API keys.
  OneServiceID(policies, keys);
  auto r = Run({"iam-service-id", "app"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Details for service ID app\n"
            "ID   Name   Description   \nu1   app    the app   \n"
            "\nService policies\n"
            "Role     Namespace   Service instance   Resource type   Resource identifier   \n"
            "Editor   kafka       r/demo             cluster            \n"
            "Editor   kafka       r/demo             topic           t1   \n"
            "         kafka                          group           g   \n"
            "\nAPI keys\nID   Name   Description   \nk1   app    key   \nOK\n");
  // The requests in order are listing, details, policies and keys.
  const auto& requests = http.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].url, std::string(kPlatform) + PolicyPath("u1"));
  // API keys are looked up as bound to the service ID's own CRN, not to the release CRN.
  EXPECT_EQ(requests[3].Query("boundTo"), std::string(kIDCRN) + "u1");
  EXPECT_EQ(requests[3].Query("currentpage"), "1");
}

// --name supplies the name, and the extra positional argument is ignored rather than refused.
TEST_F(IamTest, ServiceIDWithoutPoliciesOrKeys) {
  OneServiceID(json::array(), json::array());
  auto r = Run({"iam-service-id", "--name", "app", "ignored"});
  EXPECT_TRUE(r.out.ends_with("the app   \n\nNo service policies.\n\nNo API keys.\nOK\n")) << r.out;
}

// --name App wins over the positional app and is compared case-sensitively, so the only listed ID,
// "app", does not match. With neither a flag nor an argument, the name-required message is given.
TEST_F(IamTest, ServiceIDNameIsTheFlagElseTheArgumentAndMatchesExactly) {
  http.Register("GET", "/iam-token/serviceids", Items({ServiceID("u1", "app")}));
  EXPECT_EQ(Run({"iam-service-id", "--name", "App", "app"}).err,
            "FAILED\nService ID not found.\n\n");
  EXPECT_EQ(Run({"iam-service-id"}).err,
            "FAILED\nService ID name is required. Please specify the name, with or without a "
            "preceding '--name' flag.\n\n");
}

// The first page is full and holds no "app", so the search reads page 2, finds u99 there and
// fetches its details by that uuid.
TEST_F(IamTest, ServiceIDIsFoundOnALaterPage) {
  json page2 = {ServiceID("u99", "app")};
  http.Register("GET", "/iam-token/serviceids", {IDsPage(1, 20), Items({page2[0]})});
  http.Register("GET", "/iam-token/serviceids/u99", {.status = 200, .body = page2[0].dump()});
  http.Register("GET", PolicyPath("u99"), {.status = 200, .body = R"({"policies":[]})"});
  http.Register("GET", "/iam-token/apikeys", Items({}));
  auto r = Run({"iam-service-id", "app"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(http.Requests()[1].Query("currentpage"), "2");
  EXPECT_EQ(http.Requests()[2].path, "/iam-token/serviceids/u99");
}

// Unlike the listing, a search that meets a repeated page ends as "Service ID not found." rather
// than as an API failure, still after two requests.
TEST_F(IamTest, ServiceIDSearchEndsWhenTheServerRepeatsAPage) {
  http.RegisterRepeatable("GET", "/iam-token/serviceids", IDsPage(1, 20));  // every page the same
  auto r = Run({"iam-service-id", "app"});
  EXPECT_EQ(r.err, "FAILED\nService ID not found.\n\n");
  EXPECT_EQ(http.Requests().size(), 2u);
}

// A server that gives 20 new service IDs on every page ends the search at the page limit.
TEST_F(IamTest, ServiceIDSearchEndsAtThePageLimit) {
  // The page limit is read from the environment at run time; with 3, a third full page without a
  // match is an error.
  testing_support::ScopedEnv limit("ORVEL_MAX_PAGES", "3");
  // The third page still points at a next one, which is never asked for.
  http.Register("GET", "/iam-token/serviceids", {IDsPage(1, 20), IDsPage(21, 20), IDsPage(41, 20)});
  auto r = Run({"iam-service-id", "app"});
  EXPECT_EQ(r.err,
            "FAILED\nOrvel API request failed:\nthe server gave more than 3 pages: the rest is not "
            "read\n\n");
  // Three requests: the limit stops the search before a fourth page is asked for.
  EXPECT_EQ(http.Requests().size(), 3u);
}

// Two IDs named "app" among three are offered as 1 and 2 in listing order; u7, named "other", is
// left out.
TEST_F(IamTest, TwoServiceIDsOfOneNameAreChosenByNumber) {
  http.Register("GET", "/iam-token/serviceids",
                Items({ServiceID("u1", "app", "first"), ServiceID("u7", "other"),
                       ServiceID("u2", "app", "second")}));
  http.Register("GET", "/iam-token/serviceids/u2",
                {.status = 200, .body = ServiceID("u2", "app", "second").dump()});
  http.Register("GET", PolicyPath("u2"), {.status = 200, .body = R"({"policies":[]})"});
  http.Register("GET", "/iam-token/apikeys", Items({}));
  // The input runs as follows. 0 and 3 are out of range and x is not a number, and each brings the
  // "between 1 and 2" message. The empty line brings "Please enter value.". Finally 2 selects u2.
  auto r = Run({"iam-service-id", "app"}, "0\n3\nx\n\n2\n");
  EXPECT_EQ(r.err, "");
  const std::string again = "The index must be between 1 and 2. Please try again.\n";
  EXPECT_EQ(r.out.substr(0, r.out.find("Details")),
            "\nMultiple service IDs found. Please select one:\n"
            "Index   ID   Name   Description   \n"
            "1       u1   app    first   \n"
            "2       u2   app    second   \n\n"
            "Enter a number [1..2]:> 0\n" +
                again + "Enter a number [1..2]:> 3\n" + again + "Enter a number [1..2]:> x\n" +
                again +
                "Enter a number [1..2]:> \nPlease enter value.\n"
                "Enter a number [1..2]:> 2\n\n");
  // The chosen uuid, u2, is the one fetched, not the first match.
  EXPECT_EQ(http.Requests()[1].path, "/iam-token/serviceids/u2");
}

// Input ends before any choice is made; the run fails with a read error, and only the listing was
// sent.
TEST_F(IamTest, ChoiceWithoutAnAnswerFails) {
  http.Register("GET", "/iam-token/serviceids",
                Items({ServiceID("u1", "app"), ServiceID("u2", "app")}));
  auto r = Run({"iam-service-id", "app"}, "");
  EXPECT_EQ(r.err.rfind("FAILED\nCould not read from input", 0), 0u) << r.err;
  EXPECT_EQ(http.Requests().size(), 1u);
}

// With namespace "a b/c" the scope becomes n%252fa%20b%2Fc: the slash after n is encoded twice,
// while the namespace's own space and slash are encoded once. The uuid "u 1" becomes u%201 in both
// the detail and the policy path.
TEST_F(IamTest, PolicyScopeIsTheNamespaceEncodedTwice) {
  StoreSettings({{"api-url", kAdminURL}, {"namespace", "a b/c"}, {"helm-release", "demo"}});
  http.Register("GET", "/iam-token/serviceids", Items({ServiceID("u 1", "app")}));
  http.Register("GET", "/iam-token/serviceids/u%201",
                {.status = 200, .body = ServiceID("u 1", "app").dump()});
  http.Register("GET", "/iam-pap/acms/v1/scopes/n%252fa%20b%2Fc/service_ids/iam-u%201/policies",
                {.status = 200, .body = R"({"policies":[]})"});
  http.Register("GET", "/iam-token/apikeys", Items({}));
  auto r = Run({"iam-service-id", "app"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(http.Requests().size(), 4u);
}

// Fixture for iam-service-id-create, with the platform's answers to the creation steps and a way
// to pick out the POSTs to a given path.
class IamCreateTest : public IamTest {
 protected:
  // The platform creates the next `ids` service IDs (all u1), the next `policies` policies and,
  // with `key`, one API key.
  void ServeCreation(std::size_t ids, std::size_t policies, bool key) {
    // The count lets one registration serve several runs, as the three cases of the refusal test
    // need.
    http.Register("POST", "/iam-token/serviceids",
                  {.status = 201, .body = ServiceID("u1", "app", "d").dump()}, ids);
    // With policies at 0 no policy route is registered, so a test can register its own answers
    // there.
    if (policies > 0) {
      http.Register("POST", PolicyPath("u1"), {.status = 201, .body = R"({"id":"p"})"}, policies);
    }
    if (!key) return;
    // The apiKey in this answer is what the command must print exactly once, in its final table.
    http.Register(
        "POST", "/iam-token/apikeys",
        {.status = 201,
         .body = R"({"metadata":{"uuid":"k1"},"entity":{"name":"app","apiKey":"SECRET-KEY-42"}})"});
  }
  // Keeps the POSTs to `path` in the order they were sent, so their bodies can be matched to the
  // resources asked for.
  std::vector<StubRequest> Posts(const std::string& path) {
    std::vector<StubRequest> out;
    for (const auto& r : http.Requests()) {
      if (r.method == "POST" && r.path == path) out.push_back(r);
    }
    return out;
  }
};

// Policies are made in the order cluster, topic, group and transactional ID, one POST each, and
// the API key is made after them.
TEST_F(IamCreateTest, GrantsEachAskedResourceInOrderAndShowsTheKeyOnce) {
  ServeCreation(1, 4, true);
  auto r = Run({"iam-service-id-create", "app", "-d", "d", "--role", "Editor", "-t", "t1", "-g",
                "g1", "-x", "x1"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Created service ID app\nCreated service policy for cluster.\n"
            "Created service policy for topic t1.\nCreated service policy for consumer group g1.\n"
            "Created service policy for transactional ID x1.\n"
            "\nPlease preserve the API key! It cannot be retrieved after it's created.\n"
            "             \nAPI key   SECRET-KEY-42   \nOK\n");
  auto ids = Posts("/iam-token/serviceids");
  ASSERT_EQ(ids.size(), 1u);
  // The service ID is bound to the release CRN, while the key body further down is bound to the
  // new service ID's CRN.
  EXPECT_EQ(*ids[0].body,
            std::string(R"({"name":"app","description":"d","boundTo":")") + kCRN + "\"}");
  auto policies = Posts(PolicyPath("u1"));
  ASSERT_EQ(policies.size(), 4u);
  // The role value is capitalized into the role CRN: Editor here, and "viewer" becomes role:Viewer
  // in the next test.
  const std::string role = R"({"roles":[{"id":"crn:v1:tarnis:private:iam::::role:Editor"}],)";
  // region carries the cluster name c1, and serviceInstance carries the release as r/demo.
  const std::string resource =
      R"("resources":[{"namespaceId":"kafka","serviceName":"orvel","region":"c1","serviceInstance":"r/demo","resourceType":)";
  EXPECT_EQ(*policies[0].body, role + resource + R"("cluster"}]})");
  EXPECT_EQ(*policies[1].body, role + resource + R"("topic","resource":"t1"}]})");
  EXPECT_EQ(*policies[2].body, role + resource + R"("group","resource":"g1"}]})");
  // Transactional IDs are sent with resourceType txnid.
  EXPECT_EQ(*policies[3].body, role + resource + R"("txnid","resource":"x1"}]})");
  auto keys = Posts("/iam-token/apikeys");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(*keys[0].body,
            std::string(R"({"name":"app","description":"d","boundTo":")") + kIDCRN + "u1\"}");
}

// A cluster policy comes first even when only --topic is given, so one topic yields two policies;
// with no resource flags there is one.
TEST_F(IamCreateTest, OnlyATopicGivesTwoPolicies) {
  ServeCreation(1, 2, true);
  auto r = Run({"iam-service-id-create", "--name", "app", "-r", "viewer", "--topic", "t1"});
  auto policies = Posts(PolicyPath("u1"));
  ASSERT_EQ(policies.size(), 2u);
  EXPECT_NE(policies[0].body->find(R"("resourceType":"cluster"})"), std::string::npos);
  EXPECT_NE(policies[1].body->find(R"("resourceType":"topic","resource":"t1")"), std::string::npos);
  EXPECT_NE(policies[1].body->find("role:Viewer"), std::string::npos);
}

// A missing or unknown role, a role containing a space, and a missing name are each refused before
// any request.
TEST_F(IamCreateTest, RoleIsCheckedBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"iam-service-id-create", "app"}, "'--role' flag is required."},
      {{"iam-service-id-create", "app", "-r", "admin"},
       "Role 'admin' is incorrect. Use one of 'viewer', 'editor' or 'operator'."},
      {{"iam-service-id-create", "app", "-r", "viewer editor"},
       "Role 'viewer editor' is incorrect."},
      {{"iam-service-id-create", "-r", "viewer"}, "Service ID name is required."},
  };
  for (const Case& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.err.rfind("FAILED\n" + c.error, 0), 0u) << r.err;
  }
  EXPECT_EQ(http.Requests().size(), 0u);
}

// Each run creates the service ID, has the cluster policy accepted and the topic policy refused.
// Creation stops there: nothing is undone, and no key is asked for. A bare 400 is read as a
// higher-role refusal, while a bare 403 shows the status line.
TEST_F(IamCreateTest, ARefusedPolicyLeavesWhatWasCreatedAndMakesNoKey) {
  ServeCreation(3, 0, false);
  struct Case {
    StubResponse refusal;
    std::string error;
  } cases[] = {
      {{.status = 400, .body = "{}"}, "You cannot create a policy for a higher role."},
      {{.status = 400, .body = R"({"error_code":400,"message":"bad role"})"},
       "Error response from server. Status code: 400. bad role"},
      {{.status = 403, .body = "{}"}, "403 Forbidden"},
  };
  for (const Case& c : cases) {
    // Registered again for each case: the first answer accepts the cluster policy and the second
    // refuses the topic policy.
    http.Register("POST", PolicyPath("u1"),
                  std::vector<StubResponse>{{.status = 201, .body = "{}"}, c.refusal});
    auto r = Run({"iam-service-id-create", "app", "-r", "operator", "-t", "t1", "-g", "g1"});
    EXPECT_EQ(r.out, "Created service ID app\nCreated service policy for cluster.\n");
    EXPECT_EQ(r.err, "FAILED\nOrvel API request failed:\n" + c.error + "\n\n");
  }
  // Across all three cases no API key was requested.
  EXPECT_EQ(Posts("/iam-token/apikeys").size(), 0u);
}

// The key appears exactly once on stdout, only in the closing table, and it is not written to the
// stored plugin settings.
TEST_F(IamCreateTest, TheAPIKeyAppearsOnlyInTheFinalTable) {
  ServeCreation(1, 1, true);
  auto r = Run({"iam-service-id-create", "app", "-r", "viewer"});
  std::size_t at = r.out.find("SECRET-KEY-42");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(r.out.find("SECRET-KEY-42", at + 1), std::string::npos);
  EXPECT_TRUE(r.out.ends_with("API key   SECRET-KEY-42   \nOK\n"));
  EXPECT_EQ(r.err, "");
  // The settings file under the test's home is read to check that nothing of the key was saved.
  EXPECT_EQ(testing_support::ReadFile(Home() / "hoxa" / "plugins" / "orvel" / "config.json")
                .find("SECRET"),
            std::string::npos);
}

// Two teams are named ops (t-1 and t-3) and one dev; the addition is expected to go to the last
// ops team, t-3.
class IamTeamTest : public IamTest {
 protected:
  // The team listing is a bare JSON array, not an object with items.
  static StubResponse Teams() {
    return {.status = 200,
            .body = R"([{"teamId":"t-1","name":"ops"},{"teamId":"t-2","name":"dev"},)"
                    R"({"teamId":"t-3","name":"ops"}])"};
  }
};

// After the team listing come two resource POSTs: first the namespace, under serviceName k8 with
// an empty instance, then the release as r/rel under orvel. -r replaces the stored release demo.
TEST_F(IamTeamTest, AddsNamespaceAndReleaseToTheLastTeamOfTheName) {
  http.Register("GET", "/idmgmt/identity/api/v1/teams", Teams());
  http.Register("POST", "/idmgmt/identity/api/v1/teams/t-3/resources", StubResponse{.status = 201},
                2);
  auto r = Run({"iam-add-release-to-team", "--team", "ops", "-r", "rel"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Orvel release successfully added to IAM team.\nOK\n");
  const auto& requests = http.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].url, std::string(kPlatform) + "/idmgmt/identity/api/v1/teams");
  EXPECT_EQ(*requests[1].body,
            R"({"serviceName":"k8","region":"c1","namespaceId":"kafka","serviceInstance":"",)"
            R"("resourceType":"","resource":""})");
  EXPECT_EQ(
      *requests[2].body,
      R"({"serviceName":"orvel","region":"c1","namespaceId":"kafka","serviceInstance":"r/rel",)"
      R"("resourceType":"","resource":""})");
  // Every request, the listing and both POSTs alike, carries the bearer token and no User-Agent
  // header.
  for (const auto& request : requests) {
    EXPECT_EQ(request.Header("Authorization"), "Bearer tok");
    EXPECT_EQ(request.header.count("User-Agent"), 0u);
  }
}

// Unlike the IAM token service, this service shows its whole error body after "message:", even
// when the body holds error_code and message.
TEST_F(IamTeamTest, FailuresOfTheTeamService) {
  struct Case {
    std::string what;
    StubResponse list;
    std::optional<StubResponse> add;  // none: the addition is never asked for
    std::string error;
    std::size_t requests;
  } cases[] = {
      {"unknown team",
       {.status = 200, .body = R"([{"teamId":"t-2","name":"dev"}])"},
       std::nullopt,
       "FAILED\nIAM team not found.\n\n",
       1},
      {"numeric error code",
       {.status = 401, .body = R"({"error_code":401,"message":"no"})"},
       std::nullopt,
       "FAILED\nOrvel API request failed:\nError response from server. Status code: 401; "
       "message: {\"error_code\":401,\"message\":\"no\"}\n\n",
       1},
      // A refusal whose body reads as the service's error record is still a refusal.
      {"refused addition", Teams(),
       StubResponse{.status = 403, .body = R"({"error_code":"x","message":"no"})"},
       "FAILED\nOrvel API request failed:\nError response from server. Status code: 403; "
       "message: {\"error_code\":\"x\",\"message\":\"no\"}\n\n",
       2},
  };
  for (const Case& c : cases) {
    // Requests are counted on this per-case stubs object, so each case's count starts from zero.
    HTTPStubs stubs;
    stubs.Register("GET", "/idmgmt/identity/api/v1/teams", c.list);
    // Without `add`, the POST has no answer registered, and the expected count of 1 shows it is
    // never sent.
    if (c.add) stubs.Register("POST", "/idmgmt/identity/api/v1/teams/t-3/resources", *c.add);
    auto r = Run({"iam-add-release-to-team", "-t", "ops"});
    EXPECT_EQ(r.err, c.error) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(stubs.Requests().size(), c.requests) << c.what;
  }
}

}  // namespace
}  // namespace testing_orvel
