// `ov groups`: lists the consumer groups.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `groups` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGroupsCommand(std::string_view ns, std::string_view cliName);

// Prints the consumer group IDs page by page, asking before each further page.
class Groups : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
