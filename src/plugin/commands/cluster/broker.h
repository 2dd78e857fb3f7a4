// `ov broker`: shows one broker.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `broker` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetBrokerCommand(std::string_view ns, std::string_view cliName);

// Prints one broker's address, rack and configuration.
class Broker : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
