// `ov broker-config`: shows or changes the configuration of one broker.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `broker-config` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetBrokerConfigCommand(std::string_view ns, std::string_view cliName);

// Without --config prints one broker's configuration; with it changes or resets entries.
class BrokerConfig : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
