// kubectl as the user's own Kubernetes client: it writes the kubeconfigs that private-mode
// init reads, and it reads the Kubernetes stand-in, so a misreading shared by orvel and the
// stand-in cannot pass unseen.
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "adminapi/server.h"
#include "common/tls.h"
#include "kubeapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string kAdminSelector = "app=dravik-ov,component=restproxy";

// The private platform, the admin API every admin service leads to, and a kubeconfig file.
class KubectlTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(admin_.Start(), std::nullopt);
    home_.WriteTarnix({{"APIEndpoint", "https://127.0.0.1:8443"}, {"SSLDisabled", true}},
                      {{"access-token", "platform-token"}});
    home_.env["KUBECONFIG"] = (home_.root() / "kubeconfig").string();
  }

  kubeapi::Service Svc(const std::string& ns, const std::string& release,
                       const std::string& component = "restproxy",
                       const std::string& type = "NodePort") {
    return {ns,
            release + "-" + component,
            {{"app", "dravik-ov"}, {"component", component}, {"release", release}},
            type,
            {{"https", admin_.Port()}}};
  }

  void StartKube(std::vector<kubeapi::Service> services, kubeapi::Options options) {
    options.services = std::move(services);
    std::string error;
    kube_ = kubeapi::Server::Start(std::move(options), error);
    ASSERT_NE(kube_, nullptr) << error;
  }

  fs::path Write(const std::string& name, const std::string& content) {
    fs::path path = home_.root() / name;
    std::ofstream(path) << content;
    return path;
  }

  // Runs kubectl commands one after another, failing the test at the first that fails.
  void Configure(const std::vector<std::vector<std::string>>& commands) {
    for (const auto& args : commands) {
      ProcessResult r = RunKubectl(home_, args);
      ASSERT_EQ(r.status, 0) << "kubectl " << testing::PrintToString(args) << ":\n" << r.err;
    }
  }

  TempHome home_;
  adminapi::Server admin_{{.tls = true}};
  std::unique_ptr<kubeapi::Server> kube_;
};

// Each form of credentials and server trust, as kubectl writes it. The kubeconfig also holds a
// second context, for an unreachable cluster and an unknown user, listed before the current one.
TEST_F(KubectlTest, InitUsesKubeconfigsWrittenByKubectl) {
  const standin::KeyPair clientCA = standin::MakeCA("client-ca");
  const standin::KeyPair alice = standin::IssueCert(clientCA, "alice", standin::Use::kClient);
  const std::string aliceCert = Write("alice.crt", alice.certPem).string();
  const std::string aliceKey = Write("alice.key", alice.keyPem).string();
  enum Auth { kToken, kBasic, kCertificate };
  const struct {
    const char* name;
    Auth auth;
    std::vector<std::string> cluster, user;  // the options of set-cluster and set-credentials
    std::string failure{};                   // "" when init succeeds
  } cases[] = {
      {"token, CA embedded",
       kToken,
       {"--certificate-authority=CA", "--embed-certs"},
       {"--token=t0k3n"}},
      {"token, CA file", kToken, {"--certificate-authority=CA"}, {"--token=t0k3n"}},
      {"token, verification skipped",
       kToken,
       {"--insecure-skip-tls-verify=true"},
       {"--token=t0k3n"}},
      {"basic login",
       kBasic,
       {"--certificate-authority=CA"},
       {"--username=bob", "--password=b0b-pass"}},
      {"client certificate files",
       kCertificate,
       {"--certificate-authority=CA"},
       {"--client-certificate=" + aliceCert, "--client-key=" + aliceKey}},
      {"client certificate embedded",
       kCertificate,
       {"--certificate-authority=CA", "--embed-certs"},
       {"--client-certificate=" + aliceCert, "--client-key=" + aliceKey, "--embed-certs"}},
      {"exec plug-in",
       kToken,
       {"--certificate-authority=CA"},
       {"--exec-command=cloud-login", "--exec-api-version=client.authentication.k8s.io/v1"},
       "user \"prod-user\" gets its credentials from the command \"cloud-login\""},
      {"auth provider",
       kToken,
       {"--certificate-authority=CA"},
       {"--auth-provider=oidc", "--auth-provider-arg=idp-issuer-url=https://127.0.0.1:1"},
       "user \"prod-user\" gets its credentials from the auth provider \"oidc\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kubeapi::Options options;
    if (c.auth == kToken) options.token = "t0k3n";
    if (c.auth == kBasic) options.basic = "bob:b0b-pass";
    if (c.auth == kCertificate) options.clientCAPem = clientCA.certPem;
    StartKube({Svc("a", "r1")}, options);
    const std::string ca = Write("ca.crt", kube_->CAPem()).string();
    fs::remove(home_.root() / "kubeconfig");
    std::vector<std::string> setCluster = {"config", "set-cluster", "prod",
                                           "--server=" + kube_->URL()};
    for (std::string option : c.cluster) {
      if (option.ends_with("=CA")) option.replace(option.size() - 2, 2, ca);
      setCluster.push_back(option);
    }
    std::vector<std::string> setUser = {"config", "set-credentials", "prod-user"};
    setUser.insert(setUser.end(), c.user.begin(), c.user.end());
    Configure({setCluster,
               setUser,
               {"config", "set-cluster", "dev", "--server=https://127.0.0.1:9"},
               {"config", "set-credentials", "dev-user", "--token=stale"},
               {"config", "set-context", "dev", "--cluster=dev", "--user=dev-user"},
               {"config", "set-context", "prod", "--cluster=prod", "--user=prod-user"},
               {"config", "use-context", "prod"}});
    fs::remove(home_.SettingsFile());

    ProcessResult r = RunOrvel(home_, {"init"});

    EXPECT_EQ(r.status, 0);
    if (c.failure.empty()) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(json::parse(ReadFile(home_.SettingsFile()), nullptr, false),
                (json{{"namespace", "a"}, {"helm-release", "r1"}, {"api-url", admin_.URL()}}));
      // kubectl reaches the same cluster with the same kubeconfig.
      ProcessResult k =
          RunKubectl(home_, {"get", "services", "-A", "-l", kAdminSelector, "-o", "name"});
      EXPECT_EQ(k.status, 0) << k.err;
      EXPECT_EQ(k.out, "service/r1-restproxy\n");
    } else {
      EXPECT_EQ(r.err.rfind("FAILED\nConfiguring Kubernetes client failed:\n", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.failure), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(home_.SettingsFile()));
    }
  }
}

// The second column of the table row whose first column is `label`; "" without one.
std::string LastCell(const std::string& out, const std::string& label) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(label)) continue;
    line.erase(line.find_last_not_of(' ') + 1);
    return line.substr(line.find_last_of(' ') + 1);
  }
  return "";
}

// The choices of init's release prompt; none when it did not ask.
std::vector<std::string> Choices(const std::string& out) {
  std::vector<std::string> names;
  std::istringstream lines(out);
  bool asked = false;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t dot = line.find(". ");
    if (asked && dot != std::string::npos && std::isdigit(static_cast<unsigned char>(line[0]))) {
      names.push_back(line.substr(dot + 2));
    }
    asked = asked || line == "Select a Helm release:";
  }
  return names;
}

// kubectl lists the stand-in's services (discovery first, then the list), and it selects the
// same admin services init does, for each way of narrowing the search.
TEST_F(KubectlTest, KubectlAndInitSelectTheSameServices) {
  kubeapi::Options options;
  options.token = "t0k3n";
  StartKube({Svc("a", "r1"),
             Svc("b", "r2"),
             Svc("b", "r3", "restproxy", "ClusterIP"),
             Svc("b", "r2", "ui"),
             Svc("c", "r1"),
             {"c", "other", {{"app", "dravik-ov"}, {"release", "r4"}}, "NodePort", {}}},
            options);
  Write("ca.crt", kube_->CAPem());
  Configure({{"config", "set-cluster", "k", "--server=" + kube_->URL(),
              "--certificate-authority=" + (home_.root() / "ca.crt").string()},
             {"config", "set-credentials", "u", "--token=t0k3n"},
             {"config", "set-context", "k", "--cluster=k", "--user=u"},
             {"config", "use-context", "k"}});
  const struct {
    std::string ns, release;
    std::vector<std::string> expected;  // release names, in listing order
  } cases[] = {
      {"", "", {"r1", "r2", "r1"}}, {"b", "", {"r2"}}, {"", "r1", {"r1", "r1"}},
      {"c", "r1", {"r1"}},          {"a", "r2", {}},   {"c", "r4", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("namespace '" + c.ns + "', release '" + c.release + "'");
    std::string selector = kAdminSelector + (c.release.empty() ? "" : ",release=" + c.release);
    std::vector<std::string> where = c.ns.empty() ? std::vector<std::string>{"--all-namespaces"}
                                                  : std::vector<std::string>{"-n", c.ns};
    std::vector<std::string> args = {"get", "services", "-l", selector, "-o", "json"};
    args.insert(args.end(), where.begin(), where.end());
    ProcessResult k = RunKubectl(home_, args);
    ASSERT_EQ(k.status, 0) << k.err;
    const json list = json::parse(k.out);
    EXPECT_EQ(list["kind"], "List");
    std::vector<std::string> listed;
    std::string lastNamespace;
    for (const json& item : list["items"]) {
      EXPECT_EQ(item["kind"], "Service");
      EXPECT_EQ(item["apiVersion"], "v1");
      if (!c.ns.empty()) {
        EXPECT_EQ(item["metadata"]["namespace"], c.ns);
      }
      if (item["spec"]["type"] != "NodePort") continue;
      listed.push_back(item["metadata"]["labels"]["release"]);
      lastNamespace = item["metadata"]["namespace"];
    }
    EXPECT_EQ(listed, c.expected);

    // Init is offered the same releases; answering with the last, it always takes the last
    // listed service: the only one, the last choice, or the last carrying the given release.
    std::vector<std::string> init = {"init"};
    if (!c.ns.empty()) init.insert(init.end(), {"-n", c.ns});
    if (!c.release.empty()) init.insert(init.end(), {"-r", c.release});
    ProcessResult r = RunOrvel(home_, init, std::to_string(listed.size()) + "\n");
    EXPECT_EQ(r.status, 0);
    if (listed.empty()) {
      EXPECT_NE(r.err.find("no Orvel Administration service"), std::string::npos) << r.err;
      continue;
    }
    EXPECT_EQ(r.err, "");
    const bool asks = c.release.empty() && listed.size() > 1;
    EXPECT_EQ(Choices(r.out), asks ? listed : std::vector<std::string>{}) << r.out;
    EXPECT_EQ(LastCell(r.out, "Helm release:"), listed.back());
    EXPECT_EQ(LastCell(r.out, "Namespace:"), lastNamespace);
  }
}

}  // namespace
}  // namespace testing_orvel
