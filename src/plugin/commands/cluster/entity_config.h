// `ov entity-config`: shows or changes the quotas of a client ID or user principal.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `entity-config` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetEntityConfigCommand(std::string_view ns, std::string_view cliName);

// Without --config prints the quotas of a user, a client or both; with it changes or resets
// them.
class EntityConfig : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
