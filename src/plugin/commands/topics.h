// `ov topics`: lists the topics.
#pragma once

#include <string_view>

#include "plugin/api/client.h"
#include "sdk/cli/cli.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// The definition of `topics` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicsCommand(std::string_view ns, std::string_view cliName);

// Prints the topic names page by page, asking before each further page.
class Topics {
 public:
  Topics(sdk::terminal::UI& ui, api::APIClient& api, sdk::plugin::PluginContext& context);
  void Run(const sdk::cli::CommandLine& cli);

 private:
  sdk::terminal::UI& ui_;
  api::APIClient& api_;
  sdk::plugin::PluginContext& context_;
};

}  // namespace orvel
