// Admin API requests through a real proxy server (tinyproxy): the proxy variables users set,
// the bypass list, and a proxy that refuses or is not there. The proxy's own log shows whether
// a request went through it.
#include <fstream>

#include <gtest/gtest.h>

#include "adminapi/server.h"
#include "process/harness.h"
#include "process/staged_suite.h"

namespace testing_orvel {
namespace {

namespace fs = std::filesystem;

// The admin API over HTTP and HTTPS, a proxy that forwards and one that refuses every client.
struct ProxyStage {
  TempHome dir;
  adminapi::Server http{{.seed = 3}};
  adminapi::Server https{{.tls = true, .seed = 3}};
  Daemon open, refusing;
  int openPort = 0, refusingPort = 0;

  fs::path Log() const { return dir.root() / "open.log"; }

  std::optional<std::string> Start() {
    if (auto err = http.Start()) return err;
    if (auto err = https.Start()) return err;
    openPort = FreePort();
    if (auto err = StartProxy(open, "open", openPort, "")) return err;
    refusingPort = FreePort();
    // Only a documentation address may use it, so loopback clients get 403.
    return StartProxy(refusing, "refusing", refusingPort, "Allow 192.0.2.1\n");
  }

  std::optional<std::string> StartProxy(Daemon& proxy, const std::string& name, int port,
                                        const std::string& extra) {
    fs::path conf = dir.root() / (name + ".conf");
    std::ofstream(conf) << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
                        << "LogLevel Info\n"
                        << extra;
    return proxy.Start("tinyproxy", "tinyproxy", {"-d", "-c", conf.string()}, port,
                       dir.root() / (name + ".log"));
  }

  std::string ProxyURL(int port) const { return "http://127.0.0.1:" + std::to_string(port); }
};

// In the variables' values "OPEN" and "REFUSING" stand for the addresses of those proxies.
struct ProxyCase {
  const char* name;
  bool tls;  // the admin API address is https
  std::map<std::string, std::string> env;
  enum Seen { kUnseen, kForwarded, kTunnelled } seen;  // what the open proxy logs
  std::vector<std::string> failure{};  // texts on standard error; empty when the run succeeds
};

using Proxy = StagedSuite<ProxyStage, ProxyCase>;

TEST_P(Proxy, TopicsListing) {
  ASSERT_EQ(StartError(), std::nullopt);
  const ProxyStage& stage = GetStage();
  const ProxyCase& c = GetParam();
  TempHome home;
  home.WriteHostConfig({{"CloudName", "private"}});
  home.WriteTarnix({{"access-token", "tok"}, {"SSLDisabled", true}}, nlohmann::json::object());
  home.WriteSettings({{"api-url", (c.tls ? stage.https : stage.http).URL()}});
  for (const auto& [name, value] : c.env) {
    home.env[name] = value == "OPEN"       ? stage.ProxyURL(stage.openPort)
                     : value == "REFUSING" ? stage.ProxyURL(stage.refusingPort)
                                           : value;
  }
  const std::size_t logStart = ReadFile(stage.Log()).size();

  ProcessResult r = RunOrvel(home, {"topics"});

  const std::string log = ReadFile(stage.Log()).substr(logStart);
  EXPECT_EQ(r.status, 0) << r.err;
  if (c.failure.empty()) {
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.ends_with("OK\n")) << r.out;
  } else {
    EXPECT_EQ(r.err.rfind("FAILED\nOrvel API request failed:\n", 0), 0u) << r.err;
    for (const std::string& text : c.failure) {
      EXPECT_NE(r.err.find(text), std::string::npos) << text << " not in:\n" << r.err;
    }
  }
  const std::string logged =
      c.seen == ProxyCase::kForwarded
          ? "GET " + stage.http.URL() + "/admin/topics?mode=cli&page=1 HTTP/1.1"
          : "CONNECT 127.0.0.1:" + std::to_string(stage.https.Port()) + " HTTP/1.1";
  if (c.seen == ProxyCase::kUnseen) {
    EXPECT_EQ(log.find("Request (file descriptor"), std::string::npos) << log;
  } else {
    EXPECT_NE(log.find("]: Request (file descriptor "), std::string::npos) << log;
    EXPECT_NE(log.find("): " + logged), std::string::npos) << logged << " not in:\n" << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Proxy,
    testing::Values(
        ProxyCase{"LowerCaseHTTPProxy", false, {{"http_proxy", "OPEN"}}, ProxyCase::kForwarded},
        ProxyCase{"UpperCaseHTTPProxy", false, {{"HTTP_PROXY", "OPEN"}}, ProxyCase::kForwarded},
        ProxyCase{
            "UpperCaseHTTPSProxyTunnels", true, {{"HTTPS_PROXY", "OPEN"}}, ProxyCase::kTunnelled},
        ProxyCase{
            "LowerCaseHTTPSProxyTunnels", true, {{"https_proxy", "OPEN"}}, ProxyCase::kTunnelled},
        ProxyCase{"HTTPProxyIsNotUsedForHTTPS",
                  true,
                  {{"http_proxy", "OPEN"}, {"HTTP_PROXY", "OPEN"}},
                  ProxyCase::kUnseen},
        ProxyCase{"NoProxyBypassesForHTTP",
                  false,
                  {{"HTTP_PROXY", "OPEN"}, {"NO_PROXY", "localhost,127.0.0.1"}},
                  ProxyCase::kUnseen},
        ProxyCase{"NoProxyBypassesForHTTPS",
                  true,
                  {{"HTTPS_PROXY", "OPEN"}, {"no_proxy", "127.0.0.1"}},
                  ProxyCase::kUnseen},
        // A refusal of a plain request is an ordinary response, the proxy's page its text.
        ProxyCase{"RefusingProxyForHTTP",
                  false,
                  {{"http_proxy", "REFUSING"}},
                  ProxyCase::kUnseen,
                  {"Status code: 403", "Access denied"}},
        ProxyCase{"RefusingProxyForHTTPS",
                  true,
                  {{"HTTPS_PROXY", "REFUSING"}},
                  ProxyCase::kUnseen,
                  {"CONNECT tunnel failed, response 403"}},
        ProxyCase{"ProxyDown",
                  true,
                  {{"HTTPS_PROXY", "http://127.0.0.1:9"}},
                  ProxyCase::kUnseen,
                  {"Failed to connect to 127.0.0.1 port 9"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testing_orvel
