#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/tls.h"
#include "kubeapi/server.h"
#include "plugin/kube/kube_client.h"

namespace fs = std::filesystem;
using orvel::kube::KubeClient;
using orvel::kube::KubeConfig;

namespace {

// Two NodePort restproxy services in namespaces a and b, and a ClusterIP ui service in b whose
// https port has no nodePort, so a namespace or selector can pick one, two or all three of them.
const char* kServices = R"([
  {"namespace": "a", "name": "r1-admin", "type": "NodePort",
   "labels": {"app": "dravik-ov", "component": "restproxy", "release": "r1"},
   "ports": [{"name": "https", "nodePort": 31000}, {"name": "metrics", "nodePort": 31009}]},
  {"namespace": "b", "name": "r2-admin", "type": "NodePort",
   "labels": {"app": "dravik-ov", "component": "restproxy", "release": "r2"},
   "ports": [{"name": "https", "nodePort": 31001}]},
  {"namespace": "b", "name": "r2-ui", "type": "ClusterIP",
   "labels": {"app": "dravik-ov", "component": "ui", "release": "r2"},
   "ports": [{"name": "https"}]}
])";

// Matches the two restproxy services but not r2-ui.
const std::string kAdmin = "app=dravik-ov,component=restproxy";

// Only the server URL is set, with no CA or credentials; callers add trust and credentials on top.
KubeConfig At(const std::string& url) {
  KubeConfig config;
  config.server = url;
  return config;
}

// Any services the caller put in options are replaced by kServices; a parse or start failure is
// only a non-fatal expectation, and the returned pointer is then null.
std::unique_ptr<kubeapi::Server> StartServer(kubeapi::Options options = {}) {
  EXPECT_EQ(kubeapi::ParseServices(kServices, options.services), std::nullopt);
  std::string error;
  auto server = kubeapi::Server::Start(std::move(options), error);
  EXPECT_TRUE(server) << error;
  return server;
}

// "ns/name" of each service, in the order listed.
std::string Names(const std::vector<orvel::kube::Service>& services) {
  // Two services give "a/r1-admin b/r2-admin"; an empty list gives "", which the cases below use
  // for "nothing matched".
  std::string out;
  for (const auto& s : services) out += (out.empty() ? "" : " ") + s.ns + "/" + s.name;
  return out;
}

class KubeClientTest : public ::testing::Test {
 protected:
  // alice's certificate comes from client-ca and mallory's from a separate rogue CA, so a server
  // that trusts client-ca accepts alice and refuses mallory.
  static void SetUpTestSuite() {
    clientCA_ = standin::MakeCA("client-ca");
    alice_ = standin::IssueCert(clientCA_, "alice", standin::Use::kClient);
    mallory_ = standin::IssueCert(standin::MakeCA("rogue-ca"), "mallory", standin::Use::kClient);
  }

  // Trusts the server's own CA, so verification passes unless a case changes caPem.
  static KubeConfig Trusting(const kubeapi::Server& server) {
    KubeConfig config = At(server.URL());
    config.caPem = server.CAPem();
    return config;
  }

  // Static, so the captureless lambdas in the case tables can reach them.
  static inline standin::KeyPair clientCA_, alice_, mallory_;
};

TEST_F(KubeClientTest, ListsByNamespaceAndLabels) {
  auto server = StartServer();
  const KubeClient client(Trusting(*server));

  auto all = client.ListServices("", kAdmin);
  ASSERT_TRUE(all.ok()) << all.error().message;
  EXPECT_EQ(Names(*all), "a/r1-admin b/r2-admin");
  const auto& r1 = all->front();
  EXPECT_EQ(r1.labels.at("release"), "r1");
  EXPECT_EQ(r1.type, "NodePort");
  ASSERT_EQ(r1.ports.size(), 2u);
  EXPECT_EQ(r1.ports[0].name, "https");
  EXPECT_EQ(r1.ports[0].nodePort, 31000);
  EXPECT_EQ(r1.ports[1].nodePort, 31009);

  const struct {
    std::string ns, selector, want;
  } cases[] = {
      {"b", kAdmin, "b/r2-admin"},
      {"", kAdmin + ",release=r2", "b/r2-admin"},
      {"a", kAdmin + ",release=r2", ""},
      {"b", "app=dravik-ov", "b/r2-admin b/r2-ui"},
      {"", "", "a/r1-admin b/r2-admin b/r2-ui"},
      {"no such", kAdmin, ""},
  };
  // Release r2 lives only in b, so namespace a with release=r2 is empty; an unknown namespace
  // gives an empty list, not an error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ns + " " + c.selector);
    auto got = client.ListServices(c.ns, c.selector);
    ASSERT_TRUE(got.ok()) << got.error().message;
    EXPECT_EQ(Names(*got), c.want);
  }
  auto ui = client.ListServices("b", "component=ui");
  ASSERT_TRUE(ui.ok());
  ASSERT_EQ(ui->size(), 1u);
  // A port with no nodePort reads as 0.
  EXPECT_EQ(ui->front().ports.at(0).nodePort, 0);  // not exposed on the nodes
}

TEST_F(KubeClientTest, AuthenticatesAndVerifiesTheServer) {
  const standin::KeyPair otherCA = standin::MakeCA("other-ca");
  const struct {
    const char* name;
    std::function<void(kubeapi::Options&)> server;
    std::function<void(KubeConfig&)> client;
    std::string error;  // empty: the listing succeeds
  } cases[] = {
      {"token accepted", [](auto& o) { o.token = "t0k3n"; }, [](auto& c) { c.token = "t0k3n"; },
       ""},
      {"token refused", [](auto& o) { o.token = "t0k3n"; }, [](auto& c) { c.token = "stale"; },
       "Kubernetes API answered HTTP 401: Unauthorized"},
      {"basic accepted", [](auto& o) { o.basic = "admin:pw"; },
       [](auto& c) { c.username = "admin", c.password = "pw"; }, ""},
      {"basic refused", [](auto& o) { o.basic = "admin:pw"; },
       [](auto& c) { c.username = "admin", c.password = "nope"; }, "HTTP 401"},
      {"client certificate accepted", [](auto& o) { o.clientCAPem = clientCA_.certPem; },
       [](auto& c) { c.clientCertPem = alice_.certPem, c.clientKeyPem = alice_.keyPem; }, ""},
      {"client certificate of another CA", [](auto& o) { o.clientCAPem = clientCA_.certPem; },
       [](auto& c) { c.clientCertPem = mallory_.certPem, c.clientKeyPem = mallory_.keyPem; },
       "GET https://127.0.0.1:"},
      {"no client certificate", [](auto& o) { o.clientCAPem = clientCA_.certPem; }, [](auto&) {},
       "GET https://127.0.0.1:"},
      {"wrong CA", [](auto&) {}, [&](auto& c) { c.caPem = otherCA.certPem; }, "certificate"},
      {"system CAs only", [](auto&) {}, [](auto& c) { c.caPem.clear(); }, "certificate"},
      {"insecure", [](auto&) {},
       [&](auto& c) { c.caPem = otherCA.certPem, c.insecureSkipTLSVerify = true; }, ""},
  };
  // Each case starts its own server, so one case's login options never reach another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kubeapi::Options options;
    c.server(options);
    auto server = StartServer(options);
    KubeConfig config = Trusting(*server);
    c.client(config);
    auto got = KubeClient(config).ListServices("a", kAdmin);
    if (c.error.empty()) {
      ASSERT_TRUE(got.ok()) << got.error().message;
      EXPECT_EQ(Names(*got), "a/r1-admin");
    } else {
      ASSERT_FALSE(got.ok());
      EXPECT_NE(got.error().message.find(c.error), std::string::npos) << got.error().message;
      // Whatever the failure, the message must carry no token, password or private key.
      for (const char* secret : {"t0k3n", "stale", "nope", "PRIVATE KEY"}) {
        EXPECT_EQ(got.error().message.find(secret), std::string::npos) << got.error().message;
      }
    }
  }
}

// alice may list only namespace a, so the cluster-wide listing is refused with 403 and the
// server's own message is passed through word for word.
TEST_F(KubeClientTest, ForbiddenCarriesTheServersMessage) {
  kubeapi::Options options;
  options.clientCAPem = clientCA_.certPem;
  options.allowedNamespaces = {"a"};
  auto server = StartServer(options);
  KubeConfig config = Trusting(*server);
  config.clientCertPem = alice_.certPem;
  config.clientKeyPem = alice_.keyPem;
  const KubeClient client(config);
  EXPECT_TRUE(client.ListServices("a", kAdmin).ok());
  auto got = client.ListServices("", kAdmin);
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().message,
            "Kubernetes API answered HTTP 403: services is forbidden: User \"alice\" cannot list "
            "resource \"services\" in API group \"\" at the cluster scope");
}

TEST_F(KubeClientTest, PlainHTTPAndOddAnswers) {
  kubeapi::Options options;
  options.plain = true;
  auto plain = StartServer(options);
  // A trailing slash on the server URL still reaches the listing.
  auto got = KubeClient(At(plain->URL() + "/")).ListServices("b", "component=ui");
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(Names(*got), "b/r2-ui");

  // A proxy in front of the API server answers in its own words.
  plain->Inject({.path = "/api/v1/services",
                 .status = 502,
                 .contentType = "text/plain",
                 .body = "upstream unavailable"});
  // Injected answers are used in order: the first listing below gets the 502, the second the HTML
  // page.
  plain->Inject({.path = "/api/v1/services",
                 .status = 200,
                 .contentType = "text/html",
                 .body = "<html>not a list</html>"});
  const KubeClient client(At(plain->URL()));
  got = client.ListServices("", "x=y");
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().message, "Kubernetes API answered HTTP 502: upstream unavailable");
  got = client.ListServices("", "x=y");
  ASSERT_FALSE(got.ok());
  EXPECT_NE(got.error().message.find("no service list"), std::string::npos);
  // With the server stopped no HTTP answer comes, and the error names the request method and full
  // URL instead.
  plain->Stop();

  got = client.ListServices("", "");
  ASSERT_FALSE(got.ok());
  EXPECT_NE(got.error().message.find("GET " + plain->URL() + "/api/v1/services: "),
            std::string::npos)
      << got.error().message;
}

// The length is 4 per started group of 3 bytes, e.g. 5 bytes give 8 characters with padding; the
// NUL that EVP_EncodeBlock writes after them lands on the string's own terminator.
std::string Base64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                  reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  return out;
}

TEST_F(KubeClientTest, ClientSetFromTheKubeconfigVariable) {
  kubeapi::Options options;
  options.token = "t0k3n";
  auto server = StartServer(options);
  const fs::path dir = fs::temp_directory_path() / ("kubeclient-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "config") << "current-context: dev\n"
                                << "contexts: [{name: dev, context: {cluster: c, user: u}}]\n"
                                << "clusters: [{name: c, cluster: {server: '" << server->URL()
                                << "', certificate-authority-data: " << Base64(server->CAPem())
                                << "}}]\n"
                                << "users: [{name: u, user: {token: t0k3n}}]\n";
  // Both client sets are built before the file is removed and the variable unset, so the later
  // listing works from the configuration already read, and later tests do not see the variable.
  setenv("KUBECONFIG", (dir / "config").c_str(), 1);
  auto client = orvel::kube::GetKubeClientSet(0);
  // A kubeconfig path that does not exist must fail with an error that names the path.
  setenv("KUBECONFIG", (dir / "absent").c_str(), 1);
  auto missing = orvel::kube::GetKubeClientSet(0);
  unsetenv("KUBECONFIG");
  fs::remove_all(dir);

  ASSERT_TRUE(client.ok()) << client.error().message;
  auto got = client->ListServices("a", kAdmin);
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(Names(*got), "a/r1-admin");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("absent"), std::string::npos);
}

}  // namespace
