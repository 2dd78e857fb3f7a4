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

 private:
  // The definitions GetMetadata builds, which Run's application then takes over: building
  // all of them (their texts looked up, their flags made) a second time was a quarter of a
  // small command's own work.
  std::vector<sdk::cli::CommandDefinition> definitions_;
};

// Every command's definition for the mode of the host context, in table order.
std::vector<sdk::cli::CommandDefinition> CommandDefinitions(sdk::plugin::PluginContext& context);

// The handshake's command list: those of `definitions` offered in the mode of `cliName`.
std::vector<sdk::plugin::Command> GetPluginCommandDefinition(
    const std::vector<sdk::cli::CommandDefinition>& definitions, std::string_view cliName);

// The command-line application for this run: those of `definitions` (CommandDefinitions)
// offered in the context's mode, every one bound to the dispatcher.
sdk::cli::App GetPluginAppDefinition(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui,
                                     std::vector<sdk::cli::CommandDefinition> definitions);

// Runs the command line `args` (without the program name) with `ui` and the commands of
// `definitions` (CommandDefinitions); the parser's own help and usage texts go to `out` and
// `err`. The exit status. Nothing here ends the process, so a test runs commands in-process
// through it.
int RunCommandLine(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
                   std::vector<sdk::cli::CommandDefinition> definitions,
                   const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvel
