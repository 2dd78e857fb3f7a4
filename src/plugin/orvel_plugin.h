// The plug-in object the SDK drives: its metadata, and the run of one command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/cli/cli.h"
#include "sdk/plugin/start.h"
#include "sdk/terminal/ui.h"

namespace orvel {

class OrvelPlugin : public sdk::plugin::Plugin {
 public:
  sdk::plugin::PluginMetadata GetMetadata() override;
  int Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) override;

 private:
  friend sdk::cli::App GetPluginAppDefinition(sdk::plugin::PluginContext&, OrvelPlugin&);

  std::optional<sdk::terminal::UI> ui_;
  std::string api_;  // the admin API address, read at most once per run
};

// The handshake's command list: the commands offered in the mode of `cliName`.
std::vector<sdk::plugin::Command> GetPluginCommandDefinition(std::string_view cliName);

// The command-line application for this run, every command bound to the dispatcher.
sdk::cli::App GetPluginAppDefinition(sdk::plugin::PluginContext& context, OrvelPlugin& plugin);

}  // namespace orvel
