// The plug-in's view of its host: the host configuration file, a few environment overrides
// and the plug-in's own settings store.
#pragma once

#include <string>
#include <string_view>

#include "sdk/error.h"
#include "sdk/plugin/plugin_config.h"

namespace sdk::plugin {

class PluginContext {
 public:
  std::string CloudName();
  std::string CLIName();  // HOXA_CLI / VERDANE_CLI
  std::string IAMToken();
  std::string IAMEndpoint();
  // Obtains a new token from the identity service and stores both tokens in the host file.
  Expected<std::string> RefreshIAMToken();
  std::string APIEndpoint();
  std::string Trace();  // HOXA_TRACE / VERDANE_TRACE over the file's value
  int HTTPTimeout();    // seconds; 0 means none
  bool IsSSLDisabled();
  std::string Locale();
  PluginConfig& PluginConfig();
};

// The context for a command run; an unreadable host configuration ends the process with
// "configuration error: ..." and status 1.
PluginContext InitPluginContext(std::string_view pluginName);

}  // namespace sdk::plugin
