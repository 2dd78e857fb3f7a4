/*
 * Gives a plug-in its host configuration and settings store, both built over one error handler
 * that records the first failure before passing each one on. Most getters forward to the host
 * configuration; CLIName, Trace and RefreshIAMToken look at environment variables first.
 * RefreshIAMToken asks the identity service for new tokens and stores them back in the host
 * configuration.
 */
#include "sdk/plugin/plugin_context.h"

#include <iostream>

#include "sdk/authentication/iam_refresh.h"
#include "sdk/configuration/config_helpers.h"

namespace sdk::plugin {

namespace fs = std::filesystem;

PluginContext::PluginContext(const fs::path& hostConfigDir, std::string_view pluginName,
                             const configuration::ErrorHandler& onError)
    : onError_([this, onError](const Error& err) {
        if (!error_) error_ = err;
        onError(err);
      }),
      host_(hostConfigDir / "config.json", onError_),
      settings_(hostConfigDir / "plugins" / pluginName / "config.json", onError_) {}

std::string PluginContext::CloudName() { return host_.CloudName(); }
std::string PluginContext::CLIName() {
  return configuration::FirstEnv({"HOXA_CLI", "VERDANE_CLI"});
}
std::string PluginContext::IAMToken() { return host_.IAMToken(); }
std::string PluginContext::IAMRefreshToken() { return host_.IAMRefreshToken(); }
std::string PluginContext::IAMEndpoint() { return host_.IAMEndpoint(); }
std::string PluginContext::APIEndpoint() { return host_.APIEndpoint(); }
std::int64_t PluginContext::HTTPTimeout() { return host_.HTTPTimeout(); }
bool PluginContext::IsSSLDisabled() { return host_.SSLDisabled(); }
std::string PluginContext::Locale() { return host_.Locale(); }
PluginConfig& PluginContext::PluginConfig() { return settings_; }

std::string PluginContext::Trace() {
  std::string trace = configuration::FirstEnv({"HOXA_TRACE", "VERDANE_TRACE"});
  // An empty value from the environment falls back to the file's value.
  return trace.empty() ? host_.Trace() : trace;
}

Expected<std::string> PluginContext::RefreshIAMToken() {
  std::string endpoint = configuration::FirstEnv({"IAM_ENDPOINT"});
  if (endpoint.empty()) endpoint = IAMEndpoint();
  if (endpoint.empty()) return Error{"IAM endpoint is not set"};
  auto response = authentication::RequestToken(endpoint, IAMRefreshToken(),
                                               authentication::DeploymentClientCredentials(),
                                               static_cast<long>(HTTPTimeout()));
  if (!response) return response.error();
  std::string token = response->TokenType + " " + response->AccessToken;
  // Trims the joined text, so an empty token type leaves no leading space: "" and "abc" give
  // "abc", and all-blank text gives "".
  auto first = token.find_first_not_of(" \t\r\n");
  auto last = token.find_last_not_of(" \t\r\n");
  token = first == std::string::npos ? "" : token.substr(first, last - first + 1);
  // Rewrites the host configuration file, keeping every key the plug-in does not know.
  host_.SetIAMTokens(token, response->RefreshToken);
  return token;
}

PluginContext InitPluginContext(std::string_view pluginName) {
  return PluginContext(configuration::ConfigDir(), pluginName, [](const Error& err) {
    std::cerr << "configuration error: " << err.message << "\n";
  });
}

}  // namespace sdk::plugin
