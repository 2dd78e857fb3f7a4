// `ov topic`: shows one topic.
#pragma once

#include <string_view>

#include "plugin/api/client.h"
#include "sdk/cli/cli.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// The definition of `topic` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicCommand(std::string_view ns, std::string_view cliName);

// Prints a topic's summary, its partitions with their replicas, and its configuration
// overrides.
class Topic {
 public:
  Topic(sdk::terminal::UI& ui, api::APIClient& api, sdk::plugin::PluginContext& context);
  void Run(const sdk::cli::CommandLine& cli);

 private:
  sdk::terminal::UI& ui_;
  api::APIClient& api_;
  sdk::plugin::PluginContext& context_;
};

}  // namespace orvel
