// The plug-in's view of its host: the host configuration file, a few environment overrides
// and the plug-in's own settings store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "sdk/configuration/core_config.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_config.h"

namespace sdk::plugin {

class PluginContext {
 public:
  // The host configuration is "config.json" in `hostConfigDir`; the settings store is
  // "config.json" in "plugins/<pluginName>" there. Both report failures to `onError`.
  PluginContext(const std::filesystem::path& hostConfigDir, std::string_view pluginName,
                const configuration::ErrorHandler& onError);
  PluginContext(const PluginContext&) = delete;
  PluginContext& operator=(const PluginContext&) = delete;

  // The first failure to read or write the host configuration or the settings store, once one
  // happened; the run then ends with status 1.
  const Status& ConfigurationError() const { return error_; }

  std::string CloudName();
  std::string CLIName();  // HOXA_CLI / VERDANE_CLI
  std::string IAMToken();
  std::string IAMRefreshToken();
  std::string IAMEndpoint();
  // Obtains a new token from the identity service (IAM_ENDPOINT over IAMEndpoint) and stores
  // both tokens in the host configuration; returns the new token text.
  Expected<std::string> RefreshIAMToken();
  std::string APIEndpoint();
  std::string Trace();         // HOXA_TRACE / VERDANE_TRACE over the file's value
  std::int64_t HTTPTimeout();  // seconds; 0 means none
  bool IsSSLDisabled();
  std::string Locale();
  sdk::plugin::PluginConfig& PluginConfig();

 private:
  Status error_;
  configuration::ErrorHandler onError_;
  configuration::CoreConfig host_;
  sdk::plugin::PluginConfig settings_;
};

// The context for a run, its configuration failures reported on standard error as
// "configuration error: ...".
PluginContext InitPluginContext(std::string_view pluginName);

}  // namespace sdk::plugin
