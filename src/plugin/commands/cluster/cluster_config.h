// `ov cluster-config`: shows or changes the cluster-wide broker configuration.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `cluster-config` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetClusterConfigCommand(std::string_view ns, std::string_view cliName);

// Without --config prints the cluster-wide broker defaults; with it changes or resets them,
// or, after a question, the static configuration of every broker (which restarts them).
class ClusterConfig : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
