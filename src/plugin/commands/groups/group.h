// `ov group`: shows one consumer group with its offsets and lag.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `group` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGroupCommand(std::string_view ns, std::string_view cliName);

// Prints a group's state and, per partition, its committed offset, end offset, lag and
// the member holding it.
class Group : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
