// `ov cluster`: shows the cluster and its brokers.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `cluster` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetClusterCommand(std::string_view ns, std::string_view cliName);

// Prints the cluster ID and controller, the brokers and the cluster-wide broker defaults.
class Cluster : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
