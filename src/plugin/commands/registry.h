// The plug-in's command table.
#pragma once

#include <string_view>
#include <vector>

#include "sdk/cli/cli.h"

namespace orvel {

// All 38 command definitions, each marked with its availability, texts and flags for the mode
// of `cliName`; the caller leaves out those not offered in that mode.
std::vector<sdk::cli::Command> GetCLICommands(std::string_view cliName);

}  // namespace orvel
