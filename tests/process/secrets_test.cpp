// No secret the tool handles reaches standard output, standard error, the request trace or a
// message: the real executable with the host's trace on, against the admin API stand-in over
// HTTP/1.1 and, behind nghttpx, over HTTP/2 (where header names travel in lower case).
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "common/tls.h"
#include "process/harness.h"
#include "process/staged_suite.h"
#include "rcapi/server.h"
#include "sdk/authentication/iam_token.h"

namespace testing_orvel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// How a secret gets into a run.
struct Scene {
  json host = json::object();    // the host configuration
  std::optional<json> tarnix{};  // private mode: the platform's "tarnix.json"
  std::string userInfo{};        // written into the stored admin API address
  std::map<std::string, std::string> env{};
  std::vector<std::string> secrets{};  // must appear nowhere
  std::string maskedHeader{};          // a header the trace shows masked
};

// Servers every run talks to, started once: the admin API (plain HTTP), nghttpx as its TLS
// front speaking HTTP/2, the identity service and a proxy that wants a login.
struct Stage {
  TempHome dir;
  adminapi::Server admin{{.seed = 3}};
  rcapi::Server identity{{.clientId = "orvel-client",
                          .clientSecret = "CLIENT-SECRET-99",
                          .refreshTokens = {"REFRESH-SECRET-77"}}};
  Daemon h2, proxy;
  int h2Port = 0, proxyPort = 0;

  std::optional<std::string> Start() {
    if (auto err = admin.Start()) return err;
    if (auto err = identity.Start()) return err;
    standin::KeyPair ca = standin::MakeCA("orvel test CA");
    standin::KeyPair server = standin::IssueCert(ca, "127.0.0.1", standin::Use::kServer);
    std::ofstream(dir.root() / "server.key") << server.keyPem;
    std::ofstream(dir.root() / "server.crt") << server.certPem;
    h2Port = FreePort();
    auto err =
        h2.Start("nghttpx", "nghttp2-proxy",
                 {"--conf=/dev/null", "--single-process", "--workers=1", "--no-ocsp",
                  "--frontend=127.0.0.1," + std::to_string(h2Port),
                  "--backend=127.0.0.1," + std::to_string(admin.Port()),
                  (dir.root() / "server.key").string(), (dir.root() / "server.crt").string()},
                 h2Port, dir.root() / "nghttpx.log");
    if (err) return err;
    proxyPort = FreePort();
    std::ofstream(dir.root() / "tinyproxy.conf")
        << "Port " << proxyPort << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
        << "BasicAuth puser PROXY-SECRET-3\n";
    return proxy.Start("tinyproxy", "tinyproxy",
                       {"-d", "-c", (dir.root() / "tinyproxy.conf").string()}, proxyPort,
                       dir.root() / "tinyproxy.log");
  }
};

// A bearer token of the host; `exp` decides whether the login check refreshes it.
std::string IAMToken(std::int64_t exp, const std::string& subject) {
  return "Bearer " + rcapi::MakeJWT(json{{"exp", exp}, {"sub", subject}}.dump());
}

json PublicHost(const Stage& stage, const std::string& token) {
  return {{"CloudName", "hoxa"},
          {"IAMToken", token},
          {"IAMRefreshToken", "REFRESH-SECRET-77"},
          {"IAMEndpoint", stage.identity.URL()},
          {"SSLDisabled", true}};
}

json Platform() { return {{"access-token", "PLATFORM-SECRET-1a2b"}, {"SSLDisabled", true}}; }

struct SecretCase {
  const char* name;
  std::function<Scene(const Stage&)> scene;
};

struct Variant {
  bool http2;
  bool traceToFile;
  enum Outcome { kOk, kAPIError, kUnreachable } outcome;

  std::string Describe() const {
    const char* outcomes[] = {"success", "API error", "unreachable"};
    return std::string(http2 ? "HTTP/2" : "HTTP/1.1") + ", trace to " +
           (traceToFile ? "file" : "stderr") + ", " + outcomes[outcome];
  }
};

using Secrets = StagedSuite<Stage, SecretCase>;

// Every trace destination and outcome of one case over one protocol.
void ExpectSecretsNowhere(const Stage& stage, const SecretCase& secretCase, bool http2) {
  for (bool traceToFile : {false, true}) {
    for (auto outcome : {Variant::kOk, Variant::kAPIError, Variant::kUnreachable}) {
      Variant run{http2, traceToFile, outcome};
      SCOPED_TRACE(run.Describe());
      Scene scene = secretCase.scene(stage);
      TempHome home;
      fs::path traceFile = home.root() / "trace.log";
      scene.host["Trace"] = traceToFile ? traceFile.string() : "true";
      home.WriteHostConfig(scene.host);
      if (scene.tarnix) home.WriteTarnix(*scene.tarnix, json::object());
      int port = outcome == Variant::kUnreachable ? FreePort()
                 : http2                          ? stage.h2Port
                                                  : stage.admin.Port();
      std::string userInfo = scene.userInfo.empty() ? "" : scene.userInfo + "@";
      home.WriteSettings({{"api-url", std::string(http2 ? "https://" : "http://") + userInfo +
                                          "127.0.0.1:" + std::to_string(port)}});
      home.env.insert(scene.env.begin(), scene.env.end());

      ProcessResult r =
          RunOrvel(home, outcome == Variant::kAPIError ? std::vector<std::string>{"topic", "nope"}
                                                       : std::vector<std::string>{"topics"});

      std::string trace = traceToFile ? ReadFile(traceFile) : r.err;
      // Tokens the run obtained by refreshing are secrets as well.
      json after = json::parse(ReadFile(home.HostConfigFile()));
      for (const char* key : {"IAMToken", "IAMRefreshToken"}) {
        std::string value = after.value(key, "");
        if (value.starts_with("Bearer ")) value.erase(0, 7);
        if (!value.empty()) scene.secrets.push_back(value);
      }
      for (const std::string& secret : scene.secrets) {
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret << " in stdout:\n" << r.out;
        EXPECT_EQ(r.err.find(secret), std::string::npos) << secret << " in stderr:\n" << r.err;
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret << " in trace:\n" << trace;
      }

      // The run did what it was meant to, so the checks above looked at a real exchange.
      EXPECT_EQ(r.status, 0) << r.err;
      if (outcome == Variant::kOk) {
        EXPECT_TRUE(r.out.ends_with("OK\n")) << r.out << r.err;
      } else {
        EXPECT_NE(r.err.find("FAILED\n"), std::string::npos) << r.err;
      }
      if (outcome != Variant::kUnreachable) {
        EXPECT_NE(trace.find(http2 ? " HTTP/2\r\n" : " HTTP/1.1\r\n"), std::string::npos) << trace;
        EXPECT_NE(Lower(trace).find(scene.maskedHeader + ": [private data hidden]\r\n"),
                  std::string::npos)
            << scene.maskedHeader << " not masked in:\n"
            << trace;
      }
      if (traceToFile) {
        EXPECT_EQ(r.err.find("REQUEST:"), std::string::npos) << r.err;
      }
    }
  }
}

// The protocols are separate tests so that a platform whose TLS library offers no HTTP/2 can
// run the HTTP/1.1 one alone.
TEST_P(Secrets, AppearNowhereOverHTTP1) {
  ASSERT_EQ(StartError(), std::nullopt);
  ExpectSecretsNowhere(GetStage(), GetParam(), false);
}

TEST_P(Secrets, AppearNowhereOverHTTP2) {
  ASSERT_EQ(StartError(), std::nullopt);
  ExpectSecretsNowhere(GetStage(), GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Secrets,
    testing::Values(
        SecretCase{"PlatformAccessToken",
                   [](const Stage&) {
                     return Scene{.tarnix = Platform(),
                                  .secrets = {"PLATFORM-SECRET-1a2b"},
                                  .maskedHeader = "authorization"};
                   }},
        SecretCase{"IAMToken",
                   [](const Stage& stage) {
                     std::string token = IAMToken(4102444800, "IAM-SECRET");
                     return Scene{.host = PublicHost(stage, token),
                                  .secrets = {token.substr(7), "REFRESH-SECRET-77"},
                                  .maskedHeader = "authorization"};
                   }},
        // The login check refreshes the expired token with the refresh token and the OAuth
        // client; the new tokens join the secrets after the run.
        SecretCase{
            "RefreshTokenAndClientSecret",
            [](const Stage& stage) {
              std::string token = IAMToken(1, "EXPIRED-SECRET");
              return Scene{
                  .host = PublicHost(stage, token),
                  .env = {{"IAM_CLIENT_ID", "orvel-client"},
                          {"IAM_CLIENT_SECRET", "CLIENT-SECRET-99"}},
                  .secrets = {token.substr(7), "REFRESH-SECRET-77", "CLIENT-SECRET-99",
                              sdk::authentication::Base64Encode("orvel-client:CLIENT-SECRET-99")},
                  .maskedHeader = "authorization"};
            }},
        SecretCase{"ProxyCredentials",
                   [](const Stage& stage) {
                     std::string proxy =
                         "http://puser:PROXY-SECRET-3@127.0.0.1:" + std::to_string(stage.proxyPort);
                     return Scene{
                         .tarnix = Platform(),
                         .env = {{"http_proxy", proxy}, {"https_proxy", proxy}},
                         .secrets = {"PLATFORM-SECRET-1a2b", "PROXY-SECRET-3",
                                     sdk::authentication::Base64Encode("puser:PROXY-SECRET-3")},
                         .maskedHeader = "proxy-authorization"};
                   }},
        SecretCase{"AddressCredentials",
                   [](const Stage&) {
                     return Scene{
                         .tarnix = Platform(),
                         .userInfo = "admin:URL-SECRET-5",
                         .secrets = {"PLATFORM-SECRET-1a2b", "URL-SECRET-5",
                                     sdk::authentication::Base64Encode("admin:URL-SECRET-5")},
                         .maskedHeader = "authorization"};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A configuration file cut off inside a secret is reported by its path and the position of
// the error; the parser's "last read" text would show the start of the secret.
TEST(Secrets, TruncatedConfigurationIsReportedWithoutItsText) {
  struct Case {
    const char* name;
    std::function<fs::path(const TempHome&)> file;
  } cases[] = {
      {"host configuration", [](const TempHome& h) { return h.HostConfigFile(); }},
      {"platform file", [](const TempHome& h) { return h.TarnixDir() / "tarnix.json"; }},
      {"platform configuration", [](const TempHome& h) { return h.TarnixDir() / "config.json"; }},
      {"plug-in settings", [](const TempHome& h) { return h.SettingsFile(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    home.WriteHostConfig({{"CloudName", ""}});
    home.WriteTarnix({{"access-token", "tok"}}, json::object());
    home.WriteSettings({{"api-url", "http://127.0.0.1:1"}});
    fs::path file = c.file(home);
    std::ofstream(file, std::ios::trunc) << "{\n  \"access-token\": \"TRUNC-SECRET-abcdef0123";

    ProcessResult r = RunOrvel(home, {"topics"});

    EXPECT_EQ(r.out.find("TRUNC-SECRET"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("TRUNC-SECRET"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("invalid JSON in " + file.string() +
                         ": parse error at line 2, column 43: syntax error while parsing value - "
                         "invalid string: missing closing quote"),
              std::string::npos)
        << r.out << r.err;
  }
}

}  // namespace
}  // namespace testing_orvel
