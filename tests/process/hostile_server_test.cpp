// The real orvel against servers that misbehave (never answer, never stop paging, answer with
// far too much or with terminal escapes) and against runs killed while they write settings.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "adminapi/server.h"
#include "kubeapi/server.h"
#include "process/harness.h"
#include "rcapi/server.h"

namespace testing_orvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A server made of handlers, on a free port of 127.0.0.1, for the length of a test.
class LocalServer {
 public:
  LocalServer() = default;
  ~LocalServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  httplib::Server& operator*() { return server_; }
  httplib::Server* operator->() { return &server_; }
  std::string Start() {
    server_.set_tcp_nodelay(true);  // headers and body go out as two writes
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return "http://127.0.0.1:" + std::to_string(port_);
  }
  int requests = 0;  // counted by the handlers

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// A port that takes connections into its queue and never says a word.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  }
  ~SilentServer() { close(fd_); }
  const std::string& url() const { return url_; }

 private:
  int fd_ = -1;
  std::string url_;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void WritePublicHost(const TempHome& home, const std::string& iamEndpoint, int httpTimeout) {
  home.WriteHostConfig({{"CloudName", "hoxa"},
                        {"IAMToken", LongLivedBearerToken()},
                        {"IAMRefreshToken", "refresh-0"},
                        {"IAMEndpoint", iamEndpoint},
                        {"HTTPTimeout", httpTimeout},
                        {"SDKVersion", "0.1.1"}});
}

void WriteKubeconfig(TempHome& home, const std::string& server) {
  const auto path = home.root() / "kubeconfig";
  std::ofstream(path) << "apiVersion: v1\nkind: Config\ncurrent-context: dev\n"
                      << "contexts: [{name: dev, context: {cluster: c, user: u}}]\n"
                      << "clusters: [{name: c, cluster: {server: '" << server << "'}}]\n"
                      << "users: [{name: u, user: {token: t}}]\n";
  home.env["KUBECONFIG"] = path.string();
}

// A dead server ends a request at the host's time limit, or without one at the stall limit.
TEST(DeadServer, EveryRequestHasATimeLimit) {
  SilentServer silent;
  struct Case {
    const char* name;
    int httpTimeout;
    std::vector<std::string> args;
    const char* failure;
  } cases[] = {
      {"kubernetes, host limit", 1, {"init"}, "Listing services failed:"},
      {"kubernetes, stall limit", 0, {"init"}, "Listing services failed:"},
      {"alive, host limit", 1, {"init", "-a", silent.url()}, "Kafka admin API is unavailable."},
      {"admin API, stall limit", 0, {"topics"}, "Orvel API request failed:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    // Without the host's limit, the stall limit is what ends the request.
    if (c.httpTimeout == 0) home.env["ORVEL_STALL_TIMEOUT"] = "1";
    if (c.args.size() > 1) {  // public init with an address
      WritePublicHost(home, "http://127.0.0.1:1", c.httpTimeout);
    } else {
      home.WriteHostConfig({{"CloudName", ""}, {"HTTPTimeout", c.httpTimeout}});
      home.WriteTarnix({{"APIEndpoint", "https://127.0.0.1:8443"}}, {{"access-token", "t"}});
      home.WriteSettings({{"api-url", silent.url()}});
      WriteKubeconfig(home, silent.url());
    }
    auto start = Clock::now();
    ProcessResult r = RunOrvel(home, c.args);
    EXPECT_LT(SecondsSince(start), 10);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(c.failure), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("time limit reached"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.httpTimeout ? "Operation timed out" : "Operation too slow"),
              std::string::npos)
        << r.err;
  }
}

// The resource controller's "next_url" is followed while it leads somewhere new, and only so
// far: a loop or an endless chain is an error, not a run that never ends, and a long one is
// explained on the error stream while it runs.
TEST(EndlessPaging, ResourceControllerPagingIsBounded) {
  const std::string note =
      "Reading many pages of service keys from the resource controller; this may take a while...";
  struct Case {
    const char* name;
    bool sameNextURL;
    const char* error;
    int requests;  // to the key listing
    bool noted;
  } cases[] = {
      {"next_url names the same page", true, "was already read", 2, false},
      {"next_url never ends", false, "the server gave more than 30 pages", 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalServer rc;
    rc->Get("/v2/resource_instances", [](const httplib::Request&, httplib::Response& res) {
      json page = {
          {"resources",
           {{{"guid", "g1"}, {"name", "es"}, {"resource_id", "rid"}, {"state", "active"}}}}};
      res.set_content(page.dump(), "application/json");
    });
    rc->Get("/v2/resource_keys", [&](const httplib::Request&, httplib::Response& res) {
      ++rc.requests;
      std::string next =
          "/v2/resource_keys?start=" + (c.sameNextURL ? "x" : std::to_string(rc.requests));
      json key = {{"id", "k"}, {"name", "key"}, {"credentials", {{"instance_id", "other"}}}};
      res.set_content(json{{"next_url", next}, {"resources", {key}}}.dump(), "application/json");
    });
    TempHome home;
    home.env["ORVEL_RESOURCE_IDS"] = "rid";
    home.env["ORVEL_MAX_PAGES"] = "30";
    WritePublicHost(home, rc.Start(), 0);
    ProcessResult r = RunOrvel(home, {"init"});
    EXPECT_EQ(rc.requests, c.requests);
    EXPECT_NE(r.err.find("Failed to get Orvel service keys"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(r.err.starts_with(note + "\n"), c.noted) << r.err;
  }
}

// A listing that announces a billion pages ends at its first empty page, at a page that
// repeats the one before (a server that ignores the page number), or at the page limit, even
// when nobody is there to answer the next-page question.
TEST(EndlessPaging, ListingsEndAtAnEmptyOrRepeatedPageOrThePageLimit) {
  struct Case {
    const char* name;
    bool ignoresPageNumber;
    int filled;  // pages that hold a name
    int requests;
    const char* outEnd;
    const char* errEnd;
  } cases[] = {
      {"empty page", false, 3, 4, "[Y/n]> OK\nNo topics found.\n", ""},
      {"same page again", true, 3, 2, "t1   \nShow next page? (2 of 1000000000) [y/N] [Y/n]> ",
       "FAILED\nOrvel API request failed:\npage 2 repeats page 1: the server does not move on\n\n"},
      {"new pages for ever", false, 1000000000, 30,
       "t30   \nShow next page? (31 of 1000000000) [y/N] [Y/n]> ",
       "FAILED\nOrvel API request failed:\nthe server gave more than 30 pages: the rest is not "
       "read\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalServer admin;
    admin->Get("/admin/topics", [&](const httplib::Request& req, httplib::Response& res) {
      ++admin.requests;
      int page = c.ignoresPageNumber ? 1 : std::stoi(req.get_param_value("page"));
      res.set_header("Link", "</admin/topics?page=1000000000>; rel=\"last\"");
      res.set_content(page <= c.filled ? json{"t" + std::to_string(page)}.dump() : "[]",
                      "application/json");
    });
    TempHome home;
    home.env["ORVEL_MAX_PAGES"] = "30";
    home.WriteHostConfig({{"CloudName", ""}});
    home.WriteTarnix(json::object(), {{"access-token", "t"}});
    home.WriteSettings({{"api-url", admin.Start()}});
    ProcessResult r = RunOrvel(home, {"topics"});
    EXPECT_EQ(admin.requests, c.requests);
    EXPECT_TRUE(r.out.ends_with(c.outEnd)) << r.out;
    EXPECT_TRUE(r.err.ends_with(c.errEnd)) << r.err;
  }
}

// Too much from a server is refused, not held; a long error body is shown cut; escapes in a
// server's words never reach the terminal.
TEST(OversizedAnswers, AreRefusedCutOrEscaped) {
  const std::string big(3 * 1024 * 1024, 'x');
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::vector<std::string> wanted, unwanted;
    bool chunked = false;  // no length announced: the cap is met while reading
  } cases[] = {
      {"body over the cap",
       200,
       "[\"" + big + "\"]",
       {"the response is larger than 1048576 bytes and was refused"},
       {"xxxxxxxx"}},
      {"body over the cap, no length",
       200,
       "[\"" + big + "\"]",
       {"the response is larger than 1048576 bytes and was refused"},
       {"xxxxxxxx"},
       true},
      {"long error body",
       500,
       std::string(100 * 1024, 'e'),
       {"Status code: 500; message: " + std::string(4096, 'e') + "... (102400 bytes in all)"},
       {std::string(4097, 'e')}},
      {"long message in an error body",
       404,
       json{{"error_code", 404}, {"message", std::string(100 * 1024, 'm')}}.dump(),
       {"Status code: 404. " + std::string(4096, 'm') + "... (102400 bytes in all)"},
       {std::string(4097, 'm')}},
      {"escapes in an error text",
       500,
       "\x1b]0;owned\x07\x1b[2J\x7f\xc2\x9b",
       {"message: \\x1b]0;owned\\x07\\x1b[2J\\x7f\\u009b"},
       {"\x1b", "\x07", "\xc2\x9b"}},
      {"escapes in an error body's message",
       404,
       R"({"error_code":404,"message":"a\u001b[31mb"})",
       {"a\\x1b[31mb"},
       {"\x1b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalServer admin;
    admin->Get("/admin/topics", [&](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      if (!c.chunked) return res.set_content(c.body, "application/json");
      res.set_chunked_content_provider(
          "application/json", [&](std::size_t offset, httplib::DataSink& sink) {
            std::size_t n = std::min<std::size_t>(64 * 1024, c.body.size() - offset);
            if (n == 0) return sink.done(), true;
            return sink.write(c.body.data() + offset, n);
          });
    });
    TempHome home;
    home.env["ORVEL_MAX_RESPONSE_BYTES"] = "1048576";
    home.WriteHostConfig({{"CloudName", ""}});
    home.WriteTarnix(json::object(), {{"access-token", "t"}});
    home.WriteSettings({{"api-url", admin.Start()}});
    ProcessResult r = RunOrvel(home, {"topics"});
    EXPECT_TRUE(r.err.starts_with("FAILED\nOrvel API request failed:\n")) << r.err.substr(0, 200);
    for (const std::string& text : c.wanted) EXPECT_NE(r.err.find(text), std::string::npos) << text;
    for (const std::string& text : c.unwanted) {
      EXPECT_EQ((r.out + r.err).find(text), std::string::npos) << text;
    }
  }
}

// Whatever stands where a configuration file should be, the run ends at once with a message
// naming the file, and the file is left alone.
TEST(ConfigurationFiles, OnlyRegularFilesOfSensibleSizeAreRead) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> place;
    const char* reason;
  } cases[] = {
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"fifo", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, "not a regular file"},
      {"endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"oversized file",
       [](const fs::path& p) {
         std::ofstream(p) << "{\"k\": \"" << std::string(5 * 1024 * 1024, 'v') << "\"}";
       },
       "the file is larger than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    for (bool hostFile : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (hostFile ? " as host configuration" : " as settings"));
      TempHome home;
      home.WriteHostConfig({{"CloudName", ""}});
      home.WriteTarnix(json::object(), {{"access-token", "t"}});
      fs::path file = hostFile ? home.HostConfigFile() : home.SettingsFile();
      fs::remove(file);
      fs::create_directories(file.parent_path());
      c.place(file);
      auto start = Clock::now();
      ProcessResult r = RunOrvel(home, {"topics"});
      EXPECT_LT(SecondsSince(start), 10);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(file.string() + ": " + c.reason), std::string::npos) << r.err;
    }
  }
}

// Starts orvel in `home` with no input and output, and kills it after `delay`.
void RunAndKill(const TempHome& home, const std::vector<std::string>& args,
                std::chrono::microseconds delay) {
  std::vector<std::string> store{ORVEL_BINARY};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (const auto& [k, v] : home.env) envStore.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, ORVEL_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The temporary files left beside `file` by writers that did not finish.
std::vector<std::string> Leftovers(const fs::path& file) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("." + file.filename().string() + ".tmp-")) names.push_back(name);
  }
  return names;
}

// Runs killed at random moments leave each file whole and in the old state or the new one;
// the next run that writes removes what the killed ones left behind.
TEST(KilledRuns, LeaveWholeConsistentFiles) {
  adminapi::Server admin({.tls = true});
  ASSERT_EQ(admin.Start(), std::nullopt);
  std::string error;
  kubeapi::Options kubeOptions;
  kubeOptions.plain = true;
  kubeOptions.services = {{"ns1",
                           "svc",
                           {{"app", "dravik-ov"}, {"component", "restproxy"}, {"release", "r1"}},
                           "NodePort",
                           {{"https", admin.Port()}}}};
  auto kube = kubeapi::Server::Start(kubeOptions, error);
  ASSERT_TRUE(kube) << error;
  rcapi::Server identity({.refreshTokens = {"refresh-0"}});
  ASSERT_EQ(identity.Start(), std::nullopt);

  TempHome priv, pub;
  priv.WriteHostConfig({{"CloudName", ""}});
  priv.WriteTarnix({{"APIEndpoint", "https://127.0.0.1:8443"}, {"SSLDisabled", true}},
                   {{"access-token", "t"}});
  WriteKubeconfig(priv, kube->URL());
  const json oldSettings = {
      {"namespace", "old-ns"}, {"helm-release", "old-r"}, {"api-url", "https://old"}, {"x", 1}};
  const json newSettings = {{"namespace", "ns1"},
                            {"helm-release", "r1"},
                            {"api-url", "https://127.0.0.1:" + std::to_string(admin.Port())},
                            {"x", 1}};
  // An expired token: every run refreshes it, and each refresh token is good once.
  const std::string expired = "Bearer " + rcapi::MakeJWT(R"({"exp":1})");
  pub.WriteHostConfig({{"CloudName", "hoxa"},
                       {"IAMToken", expired},
                       {"IAMRefreshToken", "refresh-0"},
                       {"IAMEndpoint", identity.URL()},
                       {"SSLDisabled", true},
                       {"Region", "eu"}});
  pub.WriteSettings({{"api-url", admin.URL()}});

  std::mt19937 random(20);
  std::uniform_int_distribution<int> delayUs(0, 60000);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    priv.WriteSettings(oldSettings);
    RunAndKill(priv, {"init"}, std::chrono::microseconds(delayUs(random)));
    json settings = json::parse(ReadFile(priv.SettingsFile()), nullptr, false);
    EXPECT_TRUE(settings == oldSettings || settings == newSettings) << settings.dump();

    json before = json::parse(ReadFile(pub.HostConfigFile()));
    RunAndKill(pub, {"topics"}, std::chrono::microseconds(delayUs(random)));
    json host = json::parse(ReadFile(pub.HostConfigFile()), nullptr, false);
    ASSERT_TRUE(host.is_object());
    EXPECT_EQ(host["Region"], "eu");
    if (host["IAMRefreshToken"] == before["IAMRefreshToken"]) {
      EXPECT_EQ(host["IAMToken"], before["IAMToken"]);
    } else {
      EXPECT_NE(host["IAMToken"], before["IAMToken"]);
    }
    // The next run refreshes again (the identity stand-in takes every refresh token it issued).
    host["IAMToken"] = expired;
    pub.WriteHostConfig(host);
  }
  ProcessResult done = RunOrvel(priv, {"init"});
  EXPECT_EQ(json::parse(ReadFile(priv.SettingsFile())), newSettings) << done.err;
  EXPECT_EQ(Leftovers(priv.SettingsFile()), std::vector<std::string>{});
  done = RunOrvel(pub, {"topics"});
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(Leftovers(pub.HostConfigFile()), std::vector<std::string>{});
}

}  // namespace
}  // namespace testing_orvel
