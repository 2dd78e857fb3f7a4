// Certificate verification against certificates made by the openssl tool: the Kubernetes API
// (trusting the CA its kubeconfig names, as kubectl does) and the admin API served by
// `openssl s_server`, each with verification on.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "kubeapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

ProcessResult OpenSSL(const TempHome& home, const std::vector<std::string>& args) {
  return RunInstalled("openssl", "openssl", args, home.env);
}

// A certificate and key, made with openssl into a directory; `ca` names an earlier pair that
// signs it ("" for a self-signed CA), `days` below zero gives one that has already expired.
struct CertSpec {
  std::string name, ca, subjectAltName;
  int days = 2;
};

class TLSWithOpenSSL : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempHome;
    for (const CertSpec& c : std::vector<CertSpec>{
             {"ca", "", ""},
             {"other-ca", "", ""},
             {"good", "ca", "IP:127.0.0.1"},
             {"expired", "ca", "IP:127.0.0.1", -1},  // notAfter lies a day in the past
             {"wrong-host", "ca", "DNS:wrong.example"},
             {"unknown-issuer", "other-ca", "IP:127.0.0.1"},
         }) {
      if (auto err = Make(c)) {
        error_ = err;
        return;
      }
    }
    // The CA alone, as a bundle file and as a directory looked up by subject hash.
    fs::create_directories(File("trusted"));
    fs::copy_file(File("ca.crt"), File("trusted") / "ca.pem");
    ProcessResult r = OpenSSL(*dir_, {"rehash", File("trusted").string()});
    if (r.status != 0) error_ = "openssl rehash:\n" + r.err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static std::optional<std::string> Make(const CertSpec& c) {
    const std::string base = (dir_->root() / c.name).string();
    std::vector<std::vector<std::string>> steps;
    const std::vector<std::string> key = {
        "-newkey",     "ec",    "-pkeyopt",     "ec_paramgen_curve:P-256", "-nodes", "-keyout",
        base + ".key", "-subj", "/CN=" + c.name};
    if (c.ca.empty()) {
      std::vector<std::string> req = {"req",     "-x509",
                                      "-days",   std::to_string(c.days),
                                      "-out",    base + ".crt",
                                      "-addext", "basicConstraints=critical,CA:TRUE",
                                      "-addext", "keyUsage=critical,keyCertSign,cRLSign"};
      req.insert(req.end(), key.begin(), key.end());
      steps.push_back(req);
    } else {
      std::ofstream(base + ".ext")
          << "subjectAltName=" << c.subjectAltName << "\nextendedKeyUsage=serverAuth\n";
      std::vector<std::string> req = {"req", "-out", base + ".csr"};
      req.insert(req.end(), key.begin(), key.end());
      steps.push_back(req);
      const std::string ca = (dir_->root() / c.ca).string();
      steps.push_back({"x509", "-req", "-in", base + ".csr", "-CA", ca + ".crt", "-CAkey",
                       ca + ".key", "-CAcreateserial", "-days", std::to_string(c.days), "-extfile",
                       base + ".ext", "-out", base + ".crt"});
    }
    for (const auto& args : steps) {
      ProcessResult r = OpenSSL(*dir_, args);
      if (r.status != 0) return "openssl " + args[0] + " for " + c.name + ":\n" + r.err;
    }
    return std::nullopt;
  }

  static fs::path File(const std::string& name) { return dir_->root() / name; }

  void SetUp() override {
    ASSERT_EQ(error_, std::nullopt);
    home_.WriteTarnix({{"APIEndpoint", "https://127.0.0.1:8443"}}, {{"access-token", "tok"}});
    home_.env["KUBECONFIG"] = (home_.root() / "kubeconfig").string();
  }

  // A kubeconfig, written by kubectl, for `server` trusting the CA "ca".
  void WriteKubeconfig(const std::string& server) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"config", "set-cluster", "k", "--server=" + server,
              "--certificate-authority=" + File("ca.crt").string(), "--embed-certs"},
             {"config", "set-credentials", "u", "--token=t0k3n"},
             {"config", "set-context", "k", "--cluster=k", "--user=u"},
             {"config", "use-context", "k"}}) {
      ProcessResult r = RunKubectl(home_, args);
      ASSERT_EQ(r.status, 0) << r.err;
    }
  }

  // The Kubernetes stand-in presenting `cert`, listing one admin service on `nodePort`.
  std::unique_ptr<kubeapi::Server> StartKube(const std::string& cert, int nodePort) {
    kubeapi::Options options;
    options.token = "t0k3n";
    options.serverCert = {ReadFile(File(cert + ".crt")), ReadFile(File(cert + ".key"))};
    options.services = {{"a",
                         "r1-restproxy",
                         {{"app", "dravik-ov"}, {"component", "restproxy"}, {"release", "r1"}},
                         "NodePort",
                         {{"https", nodePort}}}};
    std::string error;
    auto started = kubeapi::Server::Start(std::move(options), error);
    EXPECT_NE(started, nullptr) << error;
    return started;
  }

  static inline TempHome* dir_ = nullptr;
  static inline std::optional<std::string> error_;
  TempHome home_;
};

TEST_F(TLSWithOpenSSL, KubernetesAPITrustsTheKubeconfigCA) {
  const struct {
    std::string cert;
    std::string orvelRefusal;    // "" when init lists the services
    std::string kubectlRefusal;  // kubectl's verdict on the same server
  } cases[] = {
      {"good", "", ""},
      {"expired", "certificate has expired", "certificate has expired or is not yet valid"},
      {"wrong-host", "no alternative certificate subject name matches target host name",
       "cannot validate certificate for 127.0.0.1 because it doesn't contain any IP SANs"},
      {"unknown-issuer", "unable to get local issuer certificate",
       "certificate signed by unknown authority"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cert);
    auto kube = StartKube(c.cert, FreePort());
    ASSERT_NE(kube, nullptr);
    WriteKubeconfig(kube->URL());

    ProcessResult k = RunKubectl(home_, {"get", "services", "-A", "-o", "name"});
    ProcessResult r = RunOrvel(home_, {"init"});

    EXPECT_EQ(r.status, 0);
    if (c.orvelRefusal.empty()) {
      EXPECT_EQ(k.status, 0) << k.err;
      EXPECT_EQ(k.out, "service/r1-restproxy\n");
      // Listing worked: init went on to the admin API, which nothing serves here.
      EXPECT_EQ(r.err.rfind("FAILED\nOrvel API request failed:\n", 0), 0u) << r.err;
    } else {
      EXPECT_NE(k.status, 0);
      EXPECT_NE(k.err.find(c.kubectlRefusal), std::string::npos) << k.err;
      EXPECT_EQ(r.err.rfind("FAILED\nListing services failed:\n", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.orvelRefusal), std::string::npos) << r.err;
    }
  }
}

// The admin API trusts the system's CAs, or those SSL_CERT_FILE or SSL_CERT_DIR name, unless the
// platform turns verification off.
TEST_F(TLSWithOpenSSL, AdminAPIServedByOpenSSL) {
  std::ofstream(home_.root() / "status") << R"({"status":"OK"})";
  const std::string unknown = "SSL certificate problem: unable to get local issuer certificate";
  const struct {
    std::string cert;
    bool sslDisabled;
    std::string trust;    // "", or the variable that names the CA "ca"
    std::string refusal;  // "" when init succeeds
  } cases[] = {
      {"good", false, "", unknown},
      {"expired", false, "", "SSL certificate problem"},
      {"good", false, "SSL_CERT_DIR", ""},
      {"good", false, "SSL_CERT_FILE", ""},
      {"expired", false, "SSL_CERT_DIR", "SSL certificate problem: certificate has expired"},
      {"expired", false, "SSL_CERT_FILE", "SSL certificate problem: certificate has expired"},
      {"wrong-host", false, "SSL_CERT_DIR",
       "SSL: no alternative certificate subject name matches target host name"},
      {"unknown-issuer", false, "SSL_CERT_DIR", unknown},
      {"unknown-issuer", false, "SSL_CERT_FILE", unknown},
      {"good", true, "", ""},
      {"expired", true, "", ""},
      {"wrong-host", true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cert + (c.sslDisabled ? ", verification off" : ", verification on") + " " +
                 c.trust);
    home_.env.erase("SSL_CERT_DIR");
    home_.env.erase("SSL_CERT_FILE");
    if (c.trust == "SSL_CERT_DIR") home_.env[c.trust] = File("trusted").string();
    if (c.trust == "SSL_CERT_FILE") home_.env[c.trust] = (File("trusted") / "ca.pem").string();
    const int port = FreePort();
    Daemon server;
    ASSERT_EQ(server.Start("openssl", "openssl",
                           {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                            File(c.cert + ".crt").string(), "-key", File(c.cert + ".key").string(),
                            "-WWW", "-quiet"},
                           port, home_.root() / "s_server.log", home_.root()),
              std::nullopt);
    auto kube = StartKube("good", port);
    ASSERT_NE(kube, nullptr);
    WriteKubeconfig(kube->URL());
    json tarnix = {{"APIEndpoint", "https://127.0.0.1:8443"}};
    if (c.sslDisabled) tarnix["SSLDisabled"] = true;
    home_.WriteTarnix(tarnix, {{"access-token", "tok"}});

    ProcessResult r = RunOrvel(home_, {"init"});

    EXPECT_EQ(r.status, 0);
    if (c.refusal.empty()) {
      EXPECT_EQ(r.err, "");
      EXPECT_NE(r.out.find("Orvel API status:"), std::string::npos) << r.out;
      EXPECT_TRUE(r.out.ends_with("\nOK\n")) << r.out;
    } else {
      EXPECT_EQ(r.err.rfind("FAILED\nOrvel API request failed:\n", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace testing_orvel
