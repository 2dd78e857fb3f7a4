// The plug-in's command table: one row per command, read by the handshake, the help and
// dispatch alike.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

struct CommandRow {
  // The definition (texts, flags, availability) for the namespace and the CLI name.
  sdk::cli::CommandDefinition (*define)(std::string_view ns, std::string_view cliName);
  Implementation run;
};

// Every command, in the order of the host's command list and of the help.
std::span<const CommandRow> CommandTable();

// All 38 command definitions for the mode of `cliName`, in table order; the caller leaves out
// those not offered in that mode.
std::vector<sdk::cli::CommandDefinition> GetCLICommands(std::string_view cliName);

}  // namespace orvel
