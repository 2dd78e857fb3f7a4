// The one action behind every command: load settings, check the login, make the admin API
// client and run the command's implementation with what it needs.
#pragma once

#include <string>

#include "sdk/cli/cli.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// `api` caches the admin API address for the run, so it is read at most once.
void Dispatch(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context, std::string& api,
              const sdk::cli::CommandLine& cli);

// Runs when the command returns: writes out the plug-in log and closes the request trace.
void CleanUp();

}  // namespace orvel
