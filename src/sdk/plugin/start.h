// Entry of the SDK: answers the host's metadata request or runs a command line.
#pragma once

#include <string>
#include <vector>

#include "sdk/plugin/metadata.h"
#include "sdk/plugin/plugin_context.h"

namespace sdk::plugin {

inline const VersionType kSDKVersion{0, 2, 1};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual PluginMetadata GetMetadata(PluginContext& context) = 0;
  // Runs one command line; returns the process exit status.
  virtual int Run(PluginContext& context, const std::vector<std::string>& args) = 0;
};

// `args` are the process arguments without the program name; `context` serves the whole run.
// Returns the exit status.
int StartWithArgs(Plugin& plugin, PluginContext& context, const std::vector<std::string>& args);

}  // namespace sdk::plugin
