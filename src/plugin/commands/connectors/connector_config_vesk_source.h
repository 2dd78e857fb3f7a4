// `ov connector-config-vesk-source`: generates the configuration of a Vesk source connector.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `connector-config-vesk-source` (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::Command GetConnectorConfigVeskSourceCommand(std::string_view ns,
                                                      std::string_view cliName);

class ConnectorConfigVeskSource : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
