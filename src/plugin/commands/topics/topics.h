// `ov topics`: lists the topics.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `topics` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetTopicsCommand(std::string_view ns, std::string_view cliName);

// Prints the topic names page by page, asking before each further page.
class Topics : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
