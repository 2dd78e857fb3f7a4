// What a kubeconfig file's current context says about reaching the Kubernetes API server:
// where it is, how to trust it and how to prove who we are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sdk/error.h"

namespace orvel::kube {

// Certificates and keys are PEM text in memory, whether the kubeconfig held them inline or
// named a file, so nothing secret is ever written out again.
struct KubeConfig {
  std::string server;  // "https://host:port" or "http://...", maybe with a path
  std::string caPem;   // trust only this CA when set; the system's CAs otherwise
  bool insecureSkipTLSVerify = false;
  std::string token;          // bearer token
  std::string clientCertPem;  // client certificate, always paired with clientKeyPem
  std::string clientKeyPem;
  std::string username;  // basic authentication when set and no token is
  std::string password;
};

// The kubeconfig to use: $KUBECONFIG when it is not empty (one path, never a list), otherwise
// .kube/config in the user's home; with no home to be found, in the working directory.
sdk::Expected<std::filesystem::path> KubeConfigPath();

// Reads the current context of the kubeconfig at `path`.
sdk::Expected<KubeConfig> LoadKubeConfig(const std::filesystem::path& path);

// Same, from kubeconfig text; relative file names in it are taken from `dir`.
sdk::Expected<KubeConfig> ParseKubeConfig(std::string_view yaml, const std::filesystem::path& dir);

}  // namespace orvel::kube
