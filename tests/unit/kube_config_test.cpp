/*
 * Checks how kubeconfig YAML becomes the connection settings the client uses. It covers which
 * context, cluster and user apply, where credentials come from and which source wins, and which
 * inputs are refused with which message. KubeConfigFiles writes certificate, key and token files
 * into a scratch directory that ParseKubeConfig gets as the base for relative names. Doc wraps the
 * cluster and user text under test in a fixed pair of contexts, and Describe flattens a result
 * into one comparable line. Further tests load from a file, whose relative names resolve beside
 * it, and pick the file's path from KUBECONFIG or the home.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "plugin/kube/kube_config.h"
#include "temp_files_and_env.h"

namespace fs = std::filesystem;
using orvel::kube::KubeConfig;
using testing_support::ScopedEnv;
using testing_support::ScopedHome;
using testing_support::WriteFile;

namespace {

// A scratch directory holding the files a kubeconfig may name.
class KubeConfigFiles : public ::testing::Test {
 protected:
  // Written before each test. The token file has leading spaces and a trailing newline, so the
  // expected "file-token" shows that trimming happens.
  void SetUp() override {
    WriteFile(dir_ / "certs/ca.pem", "CA-FILE\n");
    WriteFile(dir_ / "token", "  file-token\n");
    WriteFile(dir_ / "client.crt", "CERT-FILE\n");
    WriteFile(dir_ / "client.key", "KEY-FILE\n");
  }
  testing_support::TempDir tmp_;
  // tmp_ must stay declared first: members are initialised in declaration order, and this
  // reference binds to its path.
  const fs::path& dir_ = tmp_.path();
};

// Four spaces put each line under the `cluster:` or `user:` key of the entries that Doc writes.
std::string Indented(const std::string& body) {
  std::istringstream in(body);
  std::string out;
  for (std::string line; std::getline(in, line);) out += "    " + line + "\n";
  return out;
}

// A kubeconfig whose context "dev" joins cluster "c1" and user "u1"; "other" names neither.
std::string Doc(const std::string& cluster, const std::string& user,
                const std::string& current = "dev") {
  // The current context is quoted, so an empty name is written as an empty string. The "other"
  // context points at cluster and user "nope", which do not exist.
  return "apiVersion: v1\nkind: Config\ncurrent-context: '" + current +
         "'\n"
         "contexts:\n- name: other\n  context: {cluster: nope, user: nope}\n"
         "- name: dev\n  context:\n    cluster: c1\n    user: u1\n"
         "clusters:\n- name: c1\n  cluster:\n" +
         Indented(cluster) + "users:\n- name: u1\n  user:\n" + Indented(user);
}

// Ends in a newline so more cluster keys can be appended straight after it.
const std::string kServer = "server: https://10.0.0.1:6443\n";

// Everything the client will send or check, on one line; line breaks of PEM shown as '|'.
std::string Describe(const KubeConfig& c) {
  // Starts with the server. Each non-empty field follows as name=value and empty ones are left
  // out, so a case's expected line lists exactly what was set.
  std::string out = c.server;
  const auto add = [&out](const char* name, std::string value) {
    if (value.empty()) return;
    std::replace(value.begin(), value.end(), '\n', '|');
    out += std::string(" ") + name + "=" + value;
  };
  add("ca", c.caPem);
  if (c.insecureSkipTLSVerify) out += " insecure";
  add("token", c.token);
  add("cert", c.clientCertPem);
  add("key", c.clientKeyPem);
  add("user", c.username);
  add("password", c.password);
  return out;
}

TEST_F(KubeConfigFiles, TakesWhatTheCurrentContextNeeds) {
  const struct {
    const char* name;
    std::string yaml;
    std::string want;
  } cases[] = {
      {"token", Doc(kServer, "token: s3cret"), "https://10.0.0.1:6443 token=s3cret"},
      {"token file, relative, trimmed", Doc(kServer, "tokenFile: token"),
       "https://10.0.0.1:6443 token=file-token"},
      {"inline token beats token file", Doc(kServer, "token: s3cret\ntokenFile: token"),
       "https://10.0.0.1:6443 token=s3cret"},
      {"client certificate data",
       Doc("server: https://k/prefix/\n",
           "client-certificate-data: Q0VSVC1EQVRBCg==\nclient-key-data: S0VZLURBVEEK"),
       "https://k/prefix/ cert=CERT-DATA| key=KEY-DATA|"},
      {"client certificate files",
       Doc(kServer,
           "client-certificate: client.crt\nclient-key: " + (dir_ / "client.key").string()),
       "https://10.0.0.1:6443 cert=CERT-FILE| key=KEY-FILE|"},
      {"CA data beats CA file",
       Doc(kServer +
               "certificate-authority-data: |\n  Q0EtRE\n  FUQQo=\ncertificate-authority: nope",
           ""),
       "https://10.0.0.1:6443 ca=CA-DATA|"},
      {"relative CA file", Doc(kServer + "certificate-authority: certs/ca.pem", ""),
       "https://10.0.0.1:6443 ca=CA-FILE|"},
      {"insecure", Doc(kServer + "insecure-skip-tls-verify: true", "{}"),
       "https://10.0.0.1:6443 insecure"},
      {"basic, plain http", Doc("server: http://k:8080", "username: admin\npassword: s3cret"),
       "http://k:8080 user=admin password=s3cret"},
  };
  // Every case parses with the scratch directory as base, so relative names such as `tokenFile:
  // token` or `certs/ca.pem` resolve there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = orvel::kube::ParseKubeConfig(c.yaml, dir_);
    ASSERT_TRUE(got.ok()) << got.error().message;
    EXPECT_EQ(Describe(*got), c.want);
  }
}

TEST_F(KubeConfigFiles, RefusesWhatCannotBeUsed) {
  const std::string user = "token: s3cret";
  const struct {
    std::string yaml;
    std::string error;
  } cases[] = {
      {"", "not a kubeconfig"},
      {Doc(kServer, user, ""), "no current context"},
      {Doc(kServer, user, "prod"), "context \"prod\" not found"},
      {Doc(kServer, user, "other"), "cluster \"nope\" not found"},
      {Doc(kServer, user) + "  extra: [", "malformed kubeconfig at line"},
      {Doc(kServer + "insecure-skip-tls-verify: maybe", user), "malformed kubeconfig"},
      {"current-context: dev\ncontexts:\n- name: dev\n", "context \"dev\" names no cluster"},
      {Doc("certificate-authority-data: Q0EtREFUQQo=", user), "cluster \"c1\" has no server"},
      {Doc("server: ftp://k", user), "not an http or https address"},
      {Doc(kServer + "certificate-authority: missing.pem", user), "cannot open"},
      {Doc(kServer, "client-key-data: s3cret!!"), "client-key-data of user \"u1\" is not valid"},
      {Doc(kServer, "client-certificate-data: Q0VSVC1EQVRBCg=="), "both a client certificate"},
      {Doc(kServer, "tokenFile: missing"), "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaml);
    auto got = orvel::kube::ParseKubeConfig(c.yaml, dir_);
    ASSERT_FALSE(got.ok());
    EXPECT_NE(got.error().message.find(c.error), std::string::npos) << got.error().message;
    // No message may carry the secret "s3cret", not even when that text is itself the bad value,
    // as with client-key-data.
    EXPECT_EQ(got.error().message.find("s3cret"), std::string::npos) << got.error().message;
  }
  // A context that names a user the file lacks.
  std::string noUser = Doc(kServer, user);
  // Renames the user entry so the context's "u1" is missing; 10 is the length of "- name: u1".
  noUser.replace(noUser.find("- name: u1"), 10, "- name: u2");
  auto got = orvel::kube::ParseKubeConfig(noUser, dir_);
  ASSERT_FALSE(got.ok());
  // The message here is exact: only the missing user's name, with no path added.
  EXPECT_EQ(got.error().message, "user \"u1\" not found");
}

TEST_F(KubeConfigFiles, LoadResolvesNamesBesideTheFileAndNamesItInErrors) {
  // The CA name is relative to the kubeconfig's own directory, kube/, not to the scratch
  // directory.
  WriteFile(dir_ / "kube/ca.pem", "BESIDE\n");
  WriteFile(dir_ / "kube/config", Doc(kServer + "certificate-authority: ca.pem", "token: t"));
  auto got = orvel::kube::LoadKubeConfig(dir_ / "kube/config");
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_EQ(got->caPem, "BESIDE\n");

  WriteFile(dir_ / "kube/bad", "current-context: x\n");
  got = orvel::kube::LoadKubeConfig(dir_ / "kube/bad");
  ASSERT_FALSE(got.ok());
  // Errors from a loaded file are prefixed with "kubeconfig" and its path.
  EXPECT_EQ(got.error().message,
            "kubeconfig " + (dir_ / "kube/bad").string() + ": context \"x\" not found");

  got = orvel::kube::LoadKubeConfig(dir_ / "absent");
  ASSERT_FALSE(got.ok());
  // A missing file reports its path and the system's error text.
  EXPECT_EQ(got.error().message,
            "cannot open " + (dir_ / "absent").string() + ": No such file or directory");
}

TEST(KubeConfigPath, KubeconfigVariableThenHome) {
  {
    ScopedEnv kc("KUBECONFIG", "/a/one:/b/two");  // one path, never split
    ScopedHome home(fs::path("/home/x"));
    EXPECT_EQ(orvel::kube::KubeConfigPath()->string(), "/a/one:/b/two");
  }
  {
    // An empty KUBECONFIG counts as unset, giving .kube/config under the home.
    ScopedEnv kc("KUBECONFIG", "");
    ScopedHome home(fs::path("/home/x"));
    EXPECT_EQ(*orvel::kube::KubeConfigPath(), fs::path("/home/x") / ".kube" / "config");
  }
  {
    ScopedEnv kc("KUBECONFIG", std::nullopt);
    // With no home variable the result must still be absolute and end in "config", and nothing
    // more specific is required.
    ScopedHome home(std::nullopt);
    auto path = orvel::kube::KubeConfigPath();
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(path->filename(), "config");
    EXPECT_NE(path->string(), ".kube/config");  // the account's home, absolute
    EXPECT_TRUE(path->is_absolute());
  }
}

}  // namespace
