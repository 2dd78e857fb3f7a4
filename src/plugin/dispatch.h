// The one action behind every command: checks that a command was selected and runs its
// implementation from the command table.
#pragma once

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// Runs `run`, the implementation of the command `cli` selected; the exit status.
int Dispatch(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context, Implementation run,
             const sdk::cli::CommandLine& cli);

// Runs when the command returns: writes out the plug-in log and closes the request trace.
void CleanUp();

}  // namespace orvel
