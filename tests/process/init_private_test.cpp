// `ov init` on the private platform: the real orvel against the Kubernetes and admin API
// stand-ins, both on 127.0.0.1.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "adminapi/server.h"
#include "common/tls.h"
#include "kubeapi/server.h"
#include "process/harness.h"
#include "process/tmux.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

const std::string kKubeToken = "t0k3n";
constexpr int kUnused = 31999;  // a node port nothing listens on

// Kubeconfig *-data fields hold base64 text, so the CA, client certificate and key pass through
// here. The buffer holds 4 characters for each started group of 3 bytes: 5 input bytes give
// 4*((5+2)/3) = 8 characters, with one '=' pad.
std::string Base64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                  reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  return out;
}

// Builds a service named release-component in ns, carrying the app, component and release labels
// that init's lookup is tested against. The type defaults to NodePort, so its ports act as node
// ports on 127.0.0.1. The tests show that a ClusterIP admin service is never a candidate.
kubeapi::Service Svc(const std::string& ns, const std::string& release,
                     const std::string& component, std::vector<kubeapi::Port> ports,
                     const std::string& type = "NodePort") {
  return {ns,
          release + "-" + component,
          {{"app", "dravik-ov"}, {"component", component}, {"release", release}},
          type,
          std::move(ports)};
}

// The second column of the table row whose first column is `label`; "<none>" without one.
std::string Cell(const std::string& out, const std::string& label) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Matches by prefix, so the first line that begins with the label wins.
    if (!line.starts_with(label)) continue;
    std::string value = line.substr(label.size());
    // Trims the spaces around the rest of the line: "Namespace:   a  " gives "a".
    value.erase(0, value.find_first_not_of(' '));
    // On an all-space rest, the first erase empties the value. find_last_not_of then returns npos,
    // and npos+1 wraps to 0, so the cell is "".
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
  }
  return "<none>";
}

class InitPrivate : public ::testing::Test {
 protected:
  void SetUp() override {
    // TLS is on, so the address init derives uses https, which matches the scheme Want expects.
    admin_ = std::make_unique<adminapi::Server>(adminapi::Options{.tls = true});
    ASSERT_EQ(admin_->Start(), std::nullopt);
    port_ = std::to_string(admin_->Port());
    // The platform's own port differs from the node port: only the host is carried over.
    home_.WriteTarnix({{"APIEndpoint", "https://127.0.0.1:8443"}, {"SSLDisabled", true}},
                      {{"access-token", "platform-token"}});
  }

  // The Kubernetes stand-in with `services`, asking for a bearer token; KUBECONFIG points at a
  // kubeconfig for it that trusts its CA and sends that token.
  void StartKube(std::vector<kubeapi::Service> services, kubeapi::Options options = {}) {
    // Any services already in options are replaced, so callers such as KubeconfigForms pass only
    // auth settings through options.
    options.services = std::move(services);
    // Bearer-token auth is the default only when the caller chose neither a token nor a client CA.
    // With clientCAPem set, the token stays empty.
    if (options.token.empty() && options.clientCAPem.empty()) options.token = kKubeToken;
    std::string error;
    kube_ = kubeapi::Server::Start(std::move(options), error);
    // kube_ is null when the start fails, and error then says why.
    ASSERT_TRUE(kube_) << error;
    WriteKubeconfig("certificate-authority-data: " + Base64(kube_->CAPem()),
                    "token: " + kKubeToken);
  }

  // Writes a one-context kubeconfig in flow-style YAML. `cluster` and `user` are spliced in as raw
  // map entries, so callers pass text such as "token: x", or two entries joined by ", ".
  void WriteKubeconfig(const std::string& cluster, const std::string& user) {
    const auto path = home_.root() / "kubeconfig";
    std::ofstream(path) << "apiVersion: v1\nkind: Config\ncurrent-context: dev\n"
                        << "contexts: [{name: dev, context: {cluster: c, user: u}}]\n"
                        << "clusters: [{name: c, cluster: {server: '" << kube_->URL() << "', "
                        << cluster << "}}]\n"
                        << "users: [{name: u, user: {" << user << "}}]\n";
    // Each later RunOrvel picks up this file through the environment kept in home_.
    home_.env["KUBECONFIG"] = path.string();
  }

  // The admin service of `release` in `ns`, reaching the admin API stand-in.
  kubeapi::Service Admin(const std::string& ns, const std::string& release) {
    return Svc(ns, release, "restproxy", {{"https", admin_->Port()}});
  }

  // The settings file as JSON; a discarded value when it is missing or broken.
  json Stored() { return json::parse(ReadFile(home_.SettingsFile()), nullptr, false); }
  // The settings a successful init saves: the chosen namespace and release, and the admin address
  // built from the platform host and the admin service's node port.
  json Want(const std::string& ns, const std::string& release) {
    return {
        {"namespace", ns}, {"helm-release", release}, {"api-url", "https://127.0.0.1:" + port_}};
  }

  // Temporary home holding the platform config, kubeconfig, settings file and environment for each
  // orvel run.
  TempHome home_;
  std::unique_ptr<adminapi::Server> admin_;
  std::string port_;
  // Null until StartKube runs. Each StartKube replaces it, which KubeconfigForms does once per
  // case.
  std::unique_ptr<kubeapi::Server> kube_;
};

// Only r1 has an exposed admin service, because r0's restproxy is ClusterIP, so init needs no
// flags. The UI port is 30001, the first port of r1's NodePort ui service. The first proxy
// service's first bootstrap port is 0, so that service is passed over, 30009 included, and 30002
// is used.
TEST_F(InitPrivate, OneReleaseNeedsNoFlags) {
  StartKube({
      Svc("a", "r0", "restproxy", {{"https", 30500}}, "ClusterIP"),  // never a candidate
      Admin("a", "r1"),
      Svc("a", "r1", "ui", {{"https", 30600}}, "ClusterIP"),
      Svc("a", "r1", "ui", {{"https", 30001}, {"other", 30003}}),
      // Only the first "bootstrap" port of a service counts, and only when it is exposed.
      Svc("a", "r1", "proxy", {{"metrics", 30100}, {"bootstrap", 0}, {"bootstrap", 30009}}),
      Svc("a", "r1", "proxy", {{"bootstrap", 30002}}),
  });
  auto r = RunOrvel(home_, {"init"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // No prompt text appears because there is a single candidate release.
  EXPECT_EQ(r.out.find("Select"), std::string::npos);
  EXPECT_EQ(Cell(r.out, "Tarnis endpoint:"), "https://127.0.0.1:8443");
  EXPECT_EQ(Cell(r.out, "Namespace:"), "a");
  EXPECT_EQ(Cell(r.out, "Helm release:"), "r1");
  EXPECT_EQ(Cell(r.out, "Orvel API endpoint:"), "https://127.0.0.1:" + port_);
  EXPECT_EQ(Cell(r.out, "Orvel API status:"), "OK");
  EXPECT_EQ(Cell(r.out, "Orvel UI address:"), "https://127.0.0.1:30001");
  EXPECT_EQ(Cell(r.out, "Orvel bootstrap address:"), "127.0.0.1:30002");
  EXPECT_TRUE(r.out.ends_with("\nOK\n")) << r.out;
  EXPECT_EQ(Stored(), Want("a", "r1"));

  auto requests = admin_->Requests();
  // Exactly one admin request is made, carrying the platform access token from SetUp as a bearer
  // header.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/status");
  EXPECT_EQ(requests[0].Header("authorization"), "Bearer platform-token");
}

// Two releases in namespaces a and b are listed as r1 then r2, and the answer 2 selects r2 in b.
TEST_F(InitPrivate, SeveralReleasesAreChosenFromAPrompt) {
  StartKube({Svc("a", "r1", "restproxy", {{"https", kUnused}}), Admin("b", "r2")});
  auto r = RunOrvel(home_, {"init"}, "2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Select a Helm release:\n1. r1\n2. r2\n"), std::string::npos) << r.out;
  EXPECT_EQ(Cell(r.out, "Namespace:"), "b");
  EXPECT_EQ(Stored(), Want("b", "r2"));

  // No answer at all: nothing is chosen and nothing stored over the earlier init.
  const std::string before = ReadFile(home_.SettingsFile());
  // No stdin answer this time: the prompt fails after the table has shown the endpoint, and the
  // first run's settings remain byte for byte.
  r = RunOrvel(home_, {"init"});
  EXPECT_EQ(r.status, 0);
  // rfind at position 0 works as a starts-with check.
  EXPECT_EQ(r.err.rfind("FAILED\nSelecting a Helm release failed:\n", 0), 0u) << r.err;
  EXPECT_EQ(Cell(r.out, "Tarnis endpoint:"), "https://127.0.0.1:8443");
  EXPECT_EQ(ReadFile(home_.SettingsFile()), before);
}

// Same two releases, but through a real terminal session, so the echo of each answer and the
// re-ask after an out-of-range answer appear on screen.
TEST_F(InitPrivate, ReleaseIsChosenByKeystrokesOnATerminal) {
  StartKube({Svc("a", "r1", "restproxy", {{"https", kUnused}}), Admin("b", "r2")});
  TerminalSession terminal(home_);
  ASSERT_TRUE(terminal.Started()) << terminal.StartError();
  // The split quotes keep the typed line itself from containing status=, so WaitFor matches only
  // the echo's output, after orvel has exited.
  terminal.TypeLine(std::string(ORVEL_BINARY) + " init; echo \"status\"\"=$?\"");
  std::string screen = terminal.WaitFor("Enter a number>");
  EXPECT_NE(screen.find("Select a Helm release:\n1. r1\n2. r2\nEnter a number> "),
            std::string::npos)
      << screen;
  // 3 is outside 1..2, so init asks again instead of failing.
  terminal.TypeLine("3");
  terminal.WaitFor("Please enter a number between 1 to 2.");
  terminal.TypeLine("2");
  screen = terminal.WaitFor("status=");
  EXPECT_NE(screen.find("Enter a number> 2\n"), std::string::npos) << screen;
  // $? shows exit status 0 right after the OK line.
  EXPECT_NE(screen.find("OK\nstatus=0"), std::string::npos) << screen;
  EXPECT_EQ(Stored(), Want("b", "r2"));
}

// --helm-release r1 matches admin services in a and b. No prompt is shown and b, listed later,
// wins, so b's UI port 30022 is reported and b/r1 is saved.
TEST_F(InitPrivate, HelmReleaseFlagTakesTheLastListedNamespace) {
  StartKube({
      Svc("a", "r1", "restproxy", {{"https", kUnused}}),
      Admin("b", "r1"),
      Svc("c", "r2", "restproxy", {{"https", kUnused}}),
      Svc("a", "r1", "ui", {{"https", 30011}}),
      Svc("b", "r1", "ui", {{"https", 30022}}),
  });
  auto r = RunOrvel(home_, {"init", "--helm-release", "r1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("Select"), std::string::npos);
  EXPECT_EQ(Cell(r.out, "Orvel UI address:"), "https://127.0.0.1:30022");
  // No proxy service: the bootstrap port is 0 and init still succeeds.
  EXPECT_EQ(Cell(r.out, "Orvel bootstrap address:"), "127.0.0.1:0");
  EXPECT_EQ(Stored(), Want("b", "r1"));
}

// With -n a, the only release in a is used. There is no ui service, and the proxy's port is not
// named bootstrap, so both addresses get port 0 while the settings are still stored.
TEST_F(InitPrivate, NoUIOrBootstrapServiceGivesPortZero) {
  StartKube({Admin("a", "r1"), Svc("a", "r1", "proxy", {{"kafka", 30002}})});
  auto r = RunOrvel(home_, {"init", "-n", "a"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Cell(r.out, "Orvel UI address:"), "https://127.0.0.1:0");
  EXPECT_EQ(Cell(r.out, "Orvel bootstrap address:"), "127.0.0.1:0");
  EXPECT_EQ(Stored(), Want("a", "r1"));
}

TEST_F(InitPrivate, NoAdminServiceMessageFollowsTheFlags) {
  // The only admin service is not exposed on the nodes, so it is never found.
  StartKube({Svc("a", "r1", "restproxy", {{"https", admin_->Port()}}, "ClusterIP"),
             Svc("a", "r1", "ui", {{"https", 30001}})});
  // Each flag combination has its own wording. The namespace is given by -n or --namespace, the
  // release by -r or --helm-release.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"init", "-n", "a"}, "The namespace 'a' has no Orvel Administration service."},
      {{"init", "--namespace", "a", "-r", "r1"},
       "The namespace 'a' has no Orvel Administration service with release label 'r1'"},
      {{"init"}, "No Orvel Administration service could be found."},
      {{"init", "--helm-release", "r1"},
       "No Orvel Administration service could be found with release label 'r1'"},
  };
  // All runs share one home, and since none succeeds, no settings file appears, as the check after
  // the loop confirms.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto r = RunOrvel(home_, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "FAILED\n" + c.message + "\n\n");
    EXPECT_EQ(Cell(r.out, "Tarnis endpoint:"), "https://127.0.0.1:8443");
    EXPECT_EQ(Cell(r.out, "Namespace:"), "<none>");
    // No OK line, because init stops before any status check.
    EXPECT_EQ(r.out.find("OK"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(home_.SettingsFile()));
  EXPECT_TRUE(admin_->Requests().empty());
}

// A 503 from the status check: the message from the error body is shown, the table still lists the
// endpoint that was found, and the earlier settings file stays unchanged.
TEST_F(InitPrivate, StatusErrorKeepsTheEarlierSettings) {
  StartKube({Admin("a", "r1")});
  home_.WriteSettings(
      {{"namespace", "old"}, {"helm-release", "old"}, {"api-url", "https://old:1"}});
  const std::string before = ReadFile(home_.SettingsFile());
  admin_->Inject({.method = "GET",
                  .path = "/status",
                  .status = 503,
                  .body = R"({"error_code":503,"message":"brokers unavailable"})"});
  auto r = RunOrvel(home_, {"init"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "FAILED\nOrvel API request failed:\nError response from server. Status code: 503. "
            "brokers unavailable\n\n");
  EXPECT_EQ(Cell(r.out, "Orvel API endpoint:"), "https://127.0.0.1:" + port_);
  EXPECT_EQ(Cell(r.out, "Orvel API status:"), "<none>");
  EXPECT_EQ(r.out.find("OK"), std::string::npos);
  EXPECT_EQ(ReadFile(home_.SettingsFile()), before);
}

// Platform config variants that fail before any cluster lookup: no APIEndpoint, an endpoint
// without a scheme, and a port that is not a number.
TEST_F(InitPrivate, PlatformEndpointProblems) {
  StartKube({Admin("a", "r1")});
  const struct {
    json tarnix;
    std::string err;
  } cases[] = {
      {{{"SSLDisabled", true}},
       "FAILED\nThe Tarnis endpoint could not be found.\nYou may need to run 'tarnix login'\n\n"},
      {{{"APIEndpoint", "127.0.0.1:8443"}},
       "FAILED\nRetrieving Tarnis endpoint from Tarnis plugin configuration failed:\n"},
      {{{"APIEndpoint", "https://127.0.0.1:84x3"}},
       "FAILED\nRetrieving Tarnis endpoint from Tarnis plugin configuration failed:\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tarnix.dump());
    // Writes only the config under test, with no tokens.
    home_.WriteTarnix(c.tarnix, json::object());
    auto r = RunOrvel(home_, {"init"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");  // nothing was found yet, so there is no table
    // Starts-with check, because the middle of the message carries cause text that varies.
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    // Every endpoint failure ends with the login hint, including both variants with varying
    // causes.
    EXPECT_TRUE(r.err.ends_with("You may need to run 'tarnix login'\n\n")) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(home_.SettingsFile()));
}

// KUBECONFIG names a file that does not exist. The error names that path, and the command stops
// before printing any table.
TEST_F(InitPrivate, UnusableKubeconfigEndsTheCommand) {
  home_.env["KUBECONFIG"] = (home_.root() / "absent").string();
  auto r = RunOrvel(home_, {"init"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("FAILED\nConfiguring Kubernetes client failed:\n", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("absent"), std::string::npos);
  EXPECT_TRUE(r.err.ends_with("\nYou may need to run 'tarnix login'\n\n")) << r.err;
}

TEST_F(InitPrivate, KubeconfigForms) {
  // A client CA and a client certificate issued by it, used only by the client certificate case.
  const standin::KeyPair clientCA = standin::MakeCA("client-ca");
  const standin::KeyPair alice = standin::IssueCert(clientCA, "alice", standin::Use::kClient);
  const struct {
    const char* name;
    std::function<void(kubeapi::Options&)> server;
    // The kubeconfig's cluster and user entries, given the running stand-in.
    std::function<std::pair<std::string, std::string>(const kubeapi::Server&)> kubeconfig;
    bool listed;
  } cases[] = {
      {"bearer token", [](auto& o) { o.token = kKubeToken; },
       [](const auto& s) {
         return std::pair{"certificate-authority-data: " + Base64(s.CAPem()),
                          "token: " + kKubeToken};
       },
       true},
      {"client certificate", [&](auto& o) { o.clientCAPem = clientCA.certPem; },
       [&](const auto& s) {
         // StartKube leaves the token empty here because clientCAPem is set, so only the
         // certificate authenticates.
         return std::pair{"certificate-authority-data: " + Base64(s.CAPem()),
                          "client-certificate-data: " + Base64(alice.certPem) +
                              ", client-key-data: " + Base64(alice.keyPem)};
       },
       true},
      {"insecure skip of verification", [](auto& o) { o.token = kKubeToken; },
       [](const auto&) {
         // No CA is given; the kubeconfig skips server verification instead.
         return std::pair{std::string("insecure-skip-tls-verify: true"), "token: " + kKubeToken};
       },
       true},
      {"server not trusted", [](auto& o) { o.token = kKubeToken; },
       [](const auto&) {
         return std::pair{
             "certificate-authority-data: " + Base64(standin::MakeCA("other-ca").certPem),
             "token: " + kKubeToken};
       },
       false},
      {"token refused", [](auto& o) { o.token = kKubeToken; },
       [](const auto& s) {
         // Right CA but a token the server does not accept.
         return std::pair{"certificate-authority-data: " + Base64(s.CAPem()),
                          std::string("token: stale")};
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kubeapi::Options options;
    c.server(options);
    // StartKube replaces kube_ and writes the default kubeconfig, which the next two lines
    // overwrite with this case's form.
    StartKube({Admin("a", "r1")}, options);
    auto [cluster, user] = c.kubeconfig(*kube_);
    WriteKubeconfig(cluster, user);
    // Clears the previous case's settings, so each case's save or non-save is seen on its own.
    std::filesystem::remove(home_.SettingsFile());
    auto r = RunOrvel(home_, {"init"});
    EXPECT_EQ(r.status, 0);
    if (c.listed) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(Stored(), Want("a", "r1"));
    } else {
      EXPECT_EQ(r.err.rfind("FAILED\nListing services failed:\n", 0), 0u) << r.err;
      // The refused token's value must not appear in the error text.
      EXPECT_EQ(r.err.find("stale"), std::string::npos) << "the token is not shown";
      EXPECT_EQ(Cell(r.out, "Tarnis endpoint:"), "https://127.0.0.1:8443");
      EXPECT_FALSE(std::filesystem::exists(home_.SettingsFile()));
    }
  }
}

}  // namespace
}  // namespace testing_orvel
