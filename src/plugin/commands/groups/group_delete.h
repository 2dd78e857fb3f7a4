// `ov group-delete`: deletes a consumer group.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `group-delete` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGroupDeleteCommand(std::string_view ns, std::string_view cliName);

// Deletes a consumer group after a confirmation unless forced.
class GroupDelete : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
