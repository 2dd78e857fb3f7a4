// `ov connector-config-vesk-sink`: generates the configuration of a Vesk sink connector.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `connector-config-vesk-sink` (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::Command GetConnectorConfigVeskSinkCommand(std::string_view ns, std::string_view cliName);

class ConnectorConfigVeskSink : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
