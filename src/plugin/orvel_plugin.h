// The plug-in object the SDK drives: its metadata, and the run of one command line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/cli/cli.h"
#include "sdk/plugin/start.h"
#include "sdk/terminal/ui.h"

namespace orvel {

class OrvelPlugin : public sdk::plugin::Plugin {
 public:
  sdk::plugin::PluginMetadata GetMetadata(sdk::plugin::PluginContext& context) override;
  int Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) override;
};

// The handshake's command list: the commands offered in the mode of `cliName`.
std::vector<sdk::plugin::Command> GetPluginCommandDefinition(std::string_view cliName);

// The command-line application for this run, every command bound to the dispatcher.
sdk::cli::App GetPluginAppDefinition(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

// Runs the command line `args` (without the program name) with `ui`; the parser's own help
// and usage texts go to `out` and `err`. The exit status. Nothing here ends the process, so
// a test runs commands in-process through it.
int RunCommandLine(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
                   const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvel
