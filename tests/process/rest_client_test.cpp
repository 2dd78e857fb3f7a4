// The REST client and the admin API client against the admin API stand-in, over real HTTP(S).
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "plugin/api/api_client.h"
#include "plugin/api/common/result.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/groups.h"
#include "plugin/models/topics.h"
#include "plugin/ovlog/ovlog.h"
#include "process/harness.h"
#include "sdk/terminal/color.h"

namespace {

using orvel::api::apiClient;
using sdk::rest::Client;

using testing_orvel::kUserAgent;

class AdminAPITest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_FALSE(orvel::i18n::Init("en_US")); }

  void Start(adminapi::Options options = {}) {
    server_ = std::make_unique<adminapi::Server>(options);
    ASSERT_EQ(server_->Start(), std::nullopt);
  }

  apiClient API(const std::string& mode = "api", sdk::rest::Options options = {}) {
    return apiClient(server_->URL(), mode,
                     Client(options, orvel::api::DefaultHeader("Bearer tok", kUserAgent)));
  }

  standin::RecordedRequest Last() {
    auto requests = server_->Requests();
    EXPECT_FALSE(requests.empty());
    return requests.empty() ? standin::RecordedRequest{} : requests.back();
  }

  std::unique_ptr<adminapi::Server> server_;
};

TEST_F(AdminAPITest, ListSendsDefaultHeadersQueryAndReadsPageCount) {
  Start({.seed = 45});
  apiClient api = API("cli");
  auto page = api.Topics(false, false, "", 1);
  ASSERT_TRUE(page) << page.error().message;
  EXPECT_EQ(page->Items.size(), 20u);
  EXPECT_EQ(page->Items.front(), "demo-topic-01");
  EXPECT_EQ(page->TotalPages, 3);
  auto r = Last();
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/admin/topics?mode=cli&page=1");
  EXPECT_EQ(r.Header("authorization"), "Bearer tok");
  EXPECT_EQ(r.Header("user-agent"), kUserAgent);
  EXPECT_EQ(r.Header("accept"), "application/json");
  EXPECT_EQ(r.Header("content-type"), "application/json");

  auto raw = api.Topics(true, true, "demo*", 1);
  ASSERT_TRUE(raw) << raw.error().message;
  EXPECT_TRUE(raw->Items.empty());
  EXPECT_EQ(raw->TotalPages, 1);
  EXPECT_EQ(
      Last().target,
      "/admin/topics?include_internal=true&mode=cli&page=1&per_page=1000&topic_filter=demo%2A");
  EXPECT_EQ(nlohmann::json::parse(raw->JSON).size(), 45u);

  auto groups = api.Groups(false, "demo-group-i*", 1);
  ASSERT_TRUE(groups) << groups.error().message;
  EXPECT_EQ(groups->Items, std::vector<std::string>{"demo-group-idle"});
  EXPECT_EQ(Last().target, "/admin/consumergroups?group_filter=demo-group-i%2A&page=1");
}

TEST_F(AdminAPITest, RequestHeaderBeatsDefaultAndEmptyDefaultIsSent) {
  Start();
  sdk::terminal::SetColorsEnabled(false);
  std::ostringstream wire;
  sdk::trace::Printer printer(wire);
  Client client({.trace = &printer}, orvel::api::DefaultHeader("", kUserAgent));
  sdk::rest::Request request;
  request.url = server_->URL() + "/status";
  ASSERT_FALSE(client.Do(request).error);
  // The stand-in drops empty header values, so the wire dump shows what was sent.
  EXPECT_NE(wire.str().find("\r\nAuthorization:\r\n"), std::string::npos) << wire.str();
  request.header["authorization"] = {"Bearer mine"};
  ASSERT_FALSE(client.Do(request).error);
  auto r = Last();
  EXPECT_EQ(r.headers.count("authorization"), 1u);
  EXPECT_EQ(r.Header("authorization"), "Bearer mine");
}

struct OperationCase {
  const char* name;
  std::function<sdk::Status(apiClient&)> call;
  const char* method;
  const char* target;
  const char* body;
};

class Operations : public AdminAPITest, public testing::WithParamInterface<OperationCase> {};

TEST_P(Operations, SendRequestAndBody) {
  Start({.seed = 3});
  apiClient api = API();
  auto err = GetParam().call(api);
  ASSERT_FALSE(err) << err->message;
  auto r = Last();
  EXPECT_EQ(r.method, GetParam().method);
  EXPECT_EQ(r.target, GetParam().target);
  EXPECT_EQ(r.body, GetParam().body);
}

using M = std::map<std::int64_t, std::vector<std::int64_t>>;

INSTANTIATE_TEST_SUITE_P(
    Cases, Operations,
    testing::Values(
        OperationCase{
            "CreateTopic",
            [](apiClient& a) {
              return a.CreateTopic("new.topic", 0, 0,
                                   {{"retention.ms", "1000"}, {"cleanup.policy", "compact"}});
            },
            "POST", "/admin/topics",
            R"({"name":"new.topic","configs":[{"name":"cleanup.policy","value":"compact"},{"name":"retention.ms","value":"1000"}]})"},
        OperationCase{"UpdateTopicReset",
                      [](apiClient& a) {
                        return a.UpdateTopic("demo-topic-1", {{"a", "1"}}, true);
                      },
                      "PATCH", "/admin/topics/demo-topic-1",
                      R"({"configs":[{"name":"a","reset_to_default":true}]})"},
        OperationCase{
            "SetTopicPartitionsWithAssignment",
            [](apiClient& a) {
              return a.SetTopicPartitions("demo-topic-1", 4, M{{3, {0, 1, 2}}});
            },
            "PATCH", "/admin/topics/demo-topic-1",
            R"({"new_total_partition_count":4,"replica_assignments":[{"id":3,"brokers":{"leader":0,"replicas":[1,2]}}]})"},
        OperationCase{
            "SetTopicPartitionsOnly",
            [](apiClient& a) { return a.SetTopicPartitions("demo-topic-2", 5, std::nullopt); },
            "PATCH", "/admin/topics/demo-topic-2", R"({"new_total_partition_count":5})"},
        OperationCase{
            "DeleteRecords",
            [](apiClient& a) {
              return a.DeleteRecordsTopic("demo-topic-1", {{2, 50}, {0, 10}});
            },
            "DELETE", "/admin/topics/demo-topic-1/records",
            R"({"records_to_delete":[{"partition":0,"before_offset":10},{"partition":2,"before_offset":50}]})"},
        OperationCase{"DeleteTopic", [](apiClient& a) { return a.DeleteTopic("demo-topic-3"); },
                      "DELETE", "/admin/topics/demo-topic-3", ""},
        OperationCase{"ResetOffsetsPreview",
                      [](apiClient& a) -> sdk::Status {
                        auto got = a.UpdateGroupOffsets("demo-group-idle", "", "earliest", "",
                                                        false, false);
                        if (!got) return got.error();
                        if (got->Record.size() != 3) return sdk::Error{"expected three results"};
                        return std::nullopt;
                      },
                      "PATCH", "/admin/consumergroups/demo-group-idle", R"({"mode":"earliest"})"},
        OperationCase{"DeleteGroup", [](apiClient& a) { return a.DeleteGroup("demo-group-idle"); },
                      "DELETE", "/admin/consumergroups/demo-group-idle", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdminAPITest, CreatedTopicCanBeRead) {
  Start();
  apiClient api = API();
  ASSERT_FALSE(api.CreateTopic("t1", 2, 1, {{"b", "2"}, {"a", "1"}}));
  auto topic = api.GetTopic("t1", false, {});
  ASSERT_TRUE(topic) << topic.error().message;
  EXPECT_EQ(topic->Record.PartitionCount, 2);
  EXPECT_EQ(topic->Record.PartitionSummaries.size(), 2u);
  ASSERT_EQ(topic->Record.Configs.size(), 2u);
  EXPECT_EQ(topic->Record.Configs[0].Name, "a");
  EXPECT_TRUE(topic->JSON.empty());
}

TEST_F(AdminAPITest, GetTopicPathFollowsModeAndEscapesName) {
  Start();
  for (auto [mode, target] : {std::pair{"cli", "/admin/topics/a%20b%2Fc?mode=cli"},
                              std::pair{"api", "/ui/topics/a%20b%2Fc"}}) {
    apiClient api = API(mode);
    auto got = api.GetTopic("a b/c", true, {});
    EXPECT_FALSE(got);
    EXPECT_EQ(Last().target, target);
  }
}

TEST_F(AdminAPITest, ErrorBodiesBecomeAPIErrors) {
  for (bool incidents : {false, true}) {
    Start({.incidentIds = incidents});
    apiClient api = API();
    auto got = api.GetTopic("nope", false, {});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message,
              incidents
                  ? "Error response from server. Error code: 404. Incident ID: incident-0001. "
                    "Topic 'nope' does not exist."
                  : "Error response from server. Status code: 404. Topic 'nope' does not exist.");
  }
}

struct FailureCase {
  const char* name;
  standin::Fault fault;
  std::string want;
};

class Failures : public AdminAPITest, public testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, AreReported) {
  Start({.seed = 1});
  server_->Inject(GetParam().fault);
  apiClient api = API();
  auto got = api.GetTopic("demo-topic-1", false, {});
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, GetParam().want);
}

const char* kHTML = "<html><body><h1>Internal error</h1></body></html>";

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    testing::Values(
        FailureCase{"Html500",
                    {"", "/ui/topics/demo-topic-1", 500, "text/html", kHTML},
                    std::string("Error response from server. Status code: 500; message: ") + kHTML},
        FailureCase{
            "JSONWithoutErrorFields",
            {"", "/ui/topics/demo-topic-1", 503, "application/json", R"({"detail":"down"})"},
            R"(Error response from server. Status code: 503; message: {"detail":"down"})"},
        FailureCase{"Empty200",
                    {"", "/ui/topics/demo-topic-1", 200, "application/json", ""},
                    "empty response body"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdminAPITest, CertificateVerificationOnAndOff) {
  Start({.tls = true});
  auto refused = API("api", {.verifyTLS = true}).Status();
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("certificate"), std::string::npos)
      << refused.error().message;
  auto accepted = API("api", {.verifyTLS = false}).Status();
  ASSERT_TRUE(accepted) << accepted.error().message;
  EXPECT_EQ(accepted->Status, "OK");
}

TEST_F(AdminAPITest, TimeLimitEndsHungRequest) {
  Start();
  server_->Inject({"", "/status", 200, "application/json", R"({"status":"OK"})", 3000});
  auto start = std::chrono::steady_clock::now();
  auto got = API("api", {.timeoutSeconds = 1}).Status();
  auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().message.find("timed out"), std::string::npos) << got.error().message;
  EXPECT_LT(elapsed, std::chrono::milliseconds(2500));
}

// A forward proxy that answers every request itself and remembers what it was asked.
TEST_F(AdminAPITest, ProxyFromEnvironmentIsUsed) {
  httplib::Server proxy;
  std::string asked;
  proxy.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    asked = req.target;
    res.set_content(R"(["via-proxy"])", "application/json");
  });
  int port = proxy.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { proxy.listen_after_bind(); });
  while (!proxy.is_running()) std::this_thread::yield();
  for (const char* v : {"http_proxy", "NO_PROXY", "no_proxy"}) unsetenv(v);
  setenv("HTTP_PROXY", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);

  sdk::Expected<orvel::api::Page<orvel::models::Topics>> page = sdk::Error{""};
  {
    // The client goes before the proxy stops, so no kept-alive connection holds the proxy up.
    apiClient api("http://orvel.test", "cli", Client({}, {}));
    page = api.Topics(false, false, "", 1);
  }
  unsetenv("HTTP_PROXY");
  proxy.stop();
  serving.join();
  ASSERT_TRUE(page) << page.error().message;
  EXPECT_EQ(page->Items, std::vector<std::string>{"via-proxy"});
  EXPECT_EQ(asked, "http://orvel.test/admin/topics?mode=cli&page=1");
}

TEST_F(AdminAPITest, TraceMasksSecretsEndToEnd) {
  Start({.seed = 1});
  sdk::terminal::SetColorsEnabled(false);
  std::ostringstream out;
  sdk::trace::Printer printer(out);
  Client client({.trace = &printer}, orvel::api::DefaultHeader("Bearer s3cr3t-bearer", kUserAgent));
  auto send = [&](const char* method, const std::string& path, auto fill) {
    sdk::rest::Request r;
    r.method = method;
    r.url = server_->URL() + path;
    fill(r);
    client.Do(r);
  };
  send("POST", "/admin/topics", [](sdk::rest::Request& r) {
    r.header["X-Auth-Refresh-Token"] = {"s3cr3t-rt"};
    r.form = {{"refresh_token", {"s3cr3t-form"}}, {"x", {"1"}}};
  });
  send("PATCH", "/admin/topics/demo-topic-1", [](sdk::rest::Request& r) {
    r.body =
        nlohmann::ordered_json{
            {"apikey", "s3cr3t-k1"}, {"token_type", "bearer"}, {"api_key", "s3cr3t-k2"}}
            .dump();
  });
  send("POST", "/admin/topics", [](sdk::rest::Request& r) {
    r.header["Content-Type"] = {"multipart/form-data; boundary=b"};
    r.body = std::string("--b\r\n\r\ns3cr3t-file\r\n--b--\r\n");
  });
  server_->Inject({"", "/status", 200, "application/json",
                   R"({"access_token":"s3cr3t-at","token_type":"bearer"})"});
  send("GET", "/status", [](sdk::rest::Request&) {});

  std::string trace = out.str();
  EXPECT_EQ(trace.find("s3cr3t"), std::string::npos) << trace;
  for (
      const char* want :
      {"REQUEST: [", "RESPONSE: [", "] Elapsed: ", "ms\n",
       "Authorization: [PRIVATE DATA HIDDEN]\r\n",
       "X-Auth-Refresh-Token: [PRIVATE DATA HIDDEN]\r\n", "refresh_token=[PRIVATE DATA HIDDEN]&x=1",
       R"({"apikey":"[PRIVATE DATA HIDDEN]","token_type":"bearer","api_key":"[PRIVATE DATA HIDDEN]"})",
       "\r\n\r\n[MULTIPART/FORM-DATA CONTENT HIDDEN]\n",
       R"({"access_token":"[PRIVATE DATA HIDDEN]","token_type":"bearer"})"}) {
    EXPECT_NE(trace.find(want), std::string::npos) << want << "\n" << trace;
  }
}

// The plug-in log (`--trace` levels, on standard output or passed to the request trace) shows
// response headers, bodies and errors with the trace's masking.
TEST_F(AdminAPITest, PluginLogMasksSecrets) {
  httplib::Server server;
  server.Post("/geo/apikey", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("x-auth-token", "s3cr3t-header");
    res.set_content(R"({"name":"k","api_key":"s3cr3t-key"})", "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  sdk::terminal::SetColorsEnabled(false);
  for (bool redirected : {false, true}) {
    for (const char* level : {"trace", "info", "error"}) {
      SCOPED_TRACE(std::string(level) + (redirected ? " to the request trace" : ""));
      std::ostringstream own, trace;
      sdk::trace::Printer printer(trace);
      orvel::ovlog::SetOutput(own);
      orvel::ovlog::ConfigureTrace("certificates", level, {}, nullptr);
      if (redirected) orvel::ovlog::RedirectToTrace(&printer);
      for (const std::string& url :
           {"http://127.0.0.1:" + std::to_string(port) + "/geo/apikey",
            std::string("http://admin:s3cr3t-url@127.0.0.1:1/geo/apikey")}) {
        sdk::rest::Client client;
        sdk::rest::Request request;
        request.method = "POST";
        request.url = url;
        std::string text;
        orvel::api::Result result;
        result.Value = orvel::api::Text{&text};
        result.DoRequest(client, request);
      }
      orvel::ovlog::Flush();
      std::string log = redirected ? trace.str() : own.str();
      EXPECT_EQ(log.find("s3cr3t"), std::string::npos) << log;
      EXPECT_NE(log.find("Error : POST http://[PRIVATE DATA HIDDEN]@127.0.0.1:1/geo/apikey"),
                std::string::npos)
          << log;
      if (std::string(level) != "error") {
        EXPECT_NE(log.find("x-auth-token:[[PRIVATE DATA HIDDEN]]"), std::string::npos) << log;
        EXPECT_NE(log.find(R"("api_key":"[PRIVATE DATA HIDDEN]")"), std::string::npos) << log;
      }
    }
  }
  orvel::ovlog::StopRedirect();
  orvel::ovlog::SetOutput(std::cout);
  server.stop();
  serving.join();
}

TEST_F(AdminAPITest, ResultSortsAnswersByContentType) {
  Start();
  sdk::rest::Client client;
  sdk::rest::Request request;
  request.url = server_->URL() + "/schemas/x";

  server_->Inject({"", "/schemas/x", 200, "application/json", R"({"a":1})"});
  std::string text;
  orvel::api::Result asText;
  asText.Value = orvel::api::Text{&text};
  asText.DoRequest(client, request);
  EXPECT_FALSE(asText.Err);
  EXPECT_EQ(text, R"({"a":1})");
  EXPECT_EQ(asText.JSON, R"({"a":1})");

  server_->Inject({"", "/schemas/x", 200, "text/html", "<p>hi</p>"});
  orvel::api::Result html;
  html.Value = orvel::api::Text{&text};
  html.DoRequest(client, request);
  ASSERT_TRUE(html.Err);
  EXPECT_EQ(html.Err->message, "Content Type text/html is not supported.");

  server_->Inject(
      {"", "/schemas/x", 404, "application/json", R"({"error_code":404,"message":"no"})"});
  orvel::api::Result missing;
  missing.Value = orvel::api::Text{&text};
  missing.DoRequest(client, request);
  EXPECT_EQ(missing.APIErr.Code, "404");
  ASSERT_TRUE(missing.Err);
  EXPECT_EQ(missing.Err->message, "Error response from server. Status code: 404. no");
}

}  // namespace
