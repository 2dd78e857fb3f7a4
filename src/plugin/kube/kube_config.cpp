/*
 * Turns the current context of a kubeconfig YAML file into a KubeConfig. ParseKubeConfig follows
 * current-context to its context entry, then to the named cluster and user entries, and hands them
 * to ReadCluster and ReadUser, which fill one shared KubeConfig in that order. Certificates come
 * inline as base64 or from files resolved against the kubeconfig's directory. Every YAML
 * conversion failure thrown by these helpers is caught once, at the top of ParseKubeConfig.
 * KubeConfigPath decides which file LoadKubeConfig should read.
 */
#include "plugin/kube/kube_config.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "sdk/configuration/config_helpers.h"
#include "sdk/files/files.h"

namespace fs = std::filesystem;

namespace orvel::kube {
namespace {

// The kubeconfig and the files it names, refused when they are no regular file or too large.
sdk::Expected<std::string> ReadFile(const fs::path& path) {
  auto content = sdk::files::ReadFile(path);
  // The SDK's message is kept and only prefixed with "cannot ".
  if (!content) return sdk::Error{"cannot " + content.error().message};
  return content;
}

// Standard alphabet with padding; line breaks are allowed, as in wrapped PEM-in-base64 values.
std::optional<std::string> DecodeBase64(std::string_view in) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  bool padded = false;
  // Whitespace is skipped anywhere, including between padding characters.
  for (char c : in) {
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
    // Any number of '=' is accepted; what matters is that no data character follows one.
    if (c == '=') {
      padded = true;
      continue;
    }
    if (padded) return std::nullopt;  // data after padding
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else
      return std::nullopt;
    // Each character adds 6 bits, and whenever 8 or more are held the top byte goes out. For
    // "QQ==": the first Q gives bits 16 and count 6; the second makes bits 1040 and count 12, so
    // (1040 >> 4) & 0xff = 65, 'A', is written and 4 bits stay over.
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xff));
    }
  }
  if (count >= 6) return std::nullopt;  // a lone trailing character carries no whole byte
  return out;
}

// A key that is absent gives an invalid node, which throws on any question but this one.
bool IsMap(const YAML::Node& node) { return node && node.IsMap(); }

std::string Text(const YAML::Node& map, const char* key) {
  // An absent key or a non-map gives ""; a value that is not a scalar makes as<std::string> throw,
  // which ParseKubeConfig reports as a malformed kubeconfig.
  if (!IsMap(map) || !map[key]) return "";
  return map[key].as<std::string>();
}

// The body (`field`) of the entry called `name` in a list such as "clusters".
std::optional<YAML::Node> Entry(const YAML::Node& root, const char* list, const std::string& name,
                                const char* field) {
  const YAML::Node items = root[list];
  if (!items || !items.IsSequence()) return std::nullopt;
  for (const YAML::Node& item : items) {
    // The first entry whose name matches wins. An entry that lacks `field` still counts as found,
    // and its invalid node then reads as empty through Text and IsMap.
    if (Text(item, "name") == name) return item[field];
  }
  return std::nullopt;
}

// PEM from `<key>-data` (base64) or else from the file named by `<key>`; empty when neither.
sdk::Expected<std::string> Pem(const YAML::Node& map, const std::string& key, const fs::path& dir,
                               const std::string& owner) {
  // Inline data takes precedence: a non-empty `<key>-data` is used even when `<key>` names a file
  // too.
  const std::string data = Text(map, (key + "-data").c_str());
  if (!data.empty()) {
    auto decoded = DecodeBase64(data);
    if (!decoded) return sdk::Error{fmt::format("{}-data of {} is not valid base64", key, owner)};
    return *decoded;
  }
  const std::string file = Text(map, key.c_str());
  // Having neither key is no error; each caller decides whether an empty PEM is acceptable.
  if (file.empty()) return std::string();
  return ReadFile(dir / sdk::files::PathFromUtf8(file));  // an absolute name replaces dir
}

sdk::Status ReadCluster(const YAML::Node& cluster, const std::string& name, const fs::path& dir,
                        KubeConfig& cfg) {
  const std::string owner = fmt::format("cluster \"{}\"", name);
  cfg.server = Text(cluster, "server");
  if (cfg.server.empty()) return sdk::Error{owner + " has no server"};
  // Only the scheme is checked; host, port and path are taken as written.
  if (!cfg.server.starts_with("https://") && !cfg.server.starts_with("http://")) {
    return sdk::Error{
        fmt::format("server \"{}\" of {} is not an http or https address", cfg.server, owner)};
  }
  // Absent means false; a value that does not convert to a boolean throws and is reported as
  // malformed.
  cfg.insecureSkipTLSVerify = IsMap(cluster) && cluster["insecure-skip-tls-verify"] &&
                              cluster["insecure-skip-tls-verify"].as<bool>();
  auto ca = Pem(cluster, "certificate-authority", dir, owner);
  if (!ca) return ca.error();
  cfg.caPem = std::move(*ca);
  return std::nullopt;
}

sdk::Status ReadUser(const YAML::Node& user, const std::string& name, const fs::path& dir,
                     KubeConfig& cfg) {
  const std::string owner = fmt::format("user \"{}\"", name);
  cfg.token = Text(user, "token");
  // An inline token takes precedence; tokenFile is read only when token is empty or absent.
  if (cfg.token.empty()) {
    const std::string file = Text(user, "tokenFile");
    if (!file.empty()) {
      auto token = ReadFile(dir / sdk::files::PathFromUtf8(file));
      if (!token) return token.error();
      // Surrounding whitespace is trimmed: "abc\n" gives first 0 and last 2, so "abc". A file
      // holding only whitespace leaves the token empty.
      const auto first = token->find_first_not_of(" \t\r\n");
      const auto last = token->find_last_not_of(" \t\r\n");
      if (first != std::string::npos) cfg.token = token->substr(first, last - first + 1);
    }
  }
  auto cert = Pem(user, "client-certificate", dir, owner);
  if (!cert) return cert.error();
  auto key = Pem(user, "client-key", dir, owner);
  if (!key) return key.error();
  // A certificate without its key, or a key without its certificate, is refused here rather than
  // at TLS setup.
  if (cert->empty() != key->empty()) {
    return sdk::Error{owner + " needs both a client certificate and a client key"};
  }
  cfg.clientCertPem = std::move(*cert);
  cfg.clientKeyPem = std::move(*key);
  // Username and password are read whatever else is set; NewHTTPClient uses them only when there
  // is no token.
  cfg.username = Text(user, "username");
  cfg.password = Text(user, "password");
  // Without this the request would go out anonymous and come back as a bare 401.
  if (cfg.token.empty() && cfg.clientCertPem.empty() && cfg.username.empty()) {
    const char* help =
        ", which orvel does not support: give the user a token or a client "
        "certificate and key";
    // Only exec and auth-provider users get a specific message; a user with no credentials of any
    // kind still passes.
    if (IsMap(user) && IsMap(user["exec"])) {
      return sdk::Error{fmt::format("{} gets its credentials from the command \"{}\"{}", owner,
                                    Text(user["exec"], "command"), help)};
    }
    if (IsMap(user) && IsMap(user["auth-provider"])) {
      return sdk::Error{fmt::format("{} gets its credentials from the auth provider \"{}\"{}",
                                    owner, Text(user["auth-provider"], "name"), help)};
    }
  }
  return std::nullopt;
}

}  // namespace

sdk::Expected<fs::path> KubeConfigPath() {
  using namespace sdk::configuration;
  // A non-empty $KUBECONFIG is taken as one path, even if it holds a list separator.
  if (std::string env = FirstEnv({"KUBECONFIG"}); !env.empty())
    return sdk::files::PathFromUtf8(env);
  if (fs::path home = UserHomeDir(); !home.empty()) return home / ".kube" / "config";
  // The account's home is tried only when the home lookup gives nothing. Its failure is printed
  // but does not stop the search, which ends in the working directory.
  auto account = AccountHomeDir();
  if (account) return *account / ".kube" / "config";
  std::cerr << "Error encountered getting current user: " << account.error().message << "\n";
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) return sdk::Error{"cannot get the working directory: " + ec.message()};
  return cwd / ".kube" / "config";
}

sdk::Expected<KubeConfig> ParseKubeConfig(std::string_view yaml, const fs::path& dir) {
  try {
    const YAML::Node root = YAML::Load(std::string(yaml));
    // An empty document, a bare scalar or a top-level list lands here.
    if (!IsMap(root)) return sdk::Error{"not a kubeconfig: no settings found"};
    const std::string context = Text(root, "current-context");
    if (context.empty()) return sdk::Error{"no current context is set"};
    const auto ctx = Entry(root, "contexts", context, "context");
    if (!ctx) return sdk::Error{fmt::format("context \"{}\" not found", context)};
    const std::string clusterName = Text(*ctx, "cluster");
    const std::string userName = Text(*ctx, "user");
    if (clusterName.empty())
      return sdk::Error{fmt::format("context \"{}\" names no cluster", context)};
    if (userName.empty()) return sdk::Error{fmt::format("context \"{}\" names no user", context)};
    const auto cluster = Entry(root, "clusters", clusterName, "cluster");
    if (!cluster) return sdk::Error{fmt::format("cluster \"{}\" not found", clusterName)};
    const auto user = Entry(root, "users", userName, "user");
    if (!user) return sdk::Error{fmt::format("user \"{}\" not found", userName)};

    KubeConfig cfg;
    // Cluster first, then user: the first failure is returned and cfg is dropped, so no
    // half-filled config is handed out.
    if (auto err = ReadCluster(*cluster, clusterName, dir, cfg)) return *err;
    if (auto err = ReadUser(*user, userName, dir, cfg)) return *err;
    return cfg;
  } catch (const YAML::Exception& e) {
    // The mark locates the fault; the message never quotes values, so no secret leaks.
    if (e.mark.is_null()) return sdk::Error{"malformed kubeconfig: " + e.msg};
    // yaml-cpp marks count from 0, hence the +1 on line and column.
    return sdk::Error{fmt::format("malformed kubeconfig at line {}, column {}: {}", e.mark.line + 1,
                                  e.mark.column + 1, e.msg)};
  }
}

sdk::Expected<KubeConfig> LoadKubeConfig(const fs::path& path) {
  auto text = ReadFile(path);
  if (!text) return text.error();
  // Relative names in the file resolve against the kubeconfig's own folder, not the working
  // directory.
  auto cfg = ParseKubeConfig(*text, path.parent_path());
  // Parse errors are prefixed with the path; read errors come back as ReadFile gave them.
  if (!cfg) return sdk::Error{fmt::format("kubeconfig {}: {}", path.string(), cfg.error().message)};
  return cfg;
}

}  // namespace orvel::kube
