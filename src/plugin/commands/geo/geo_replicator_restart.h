// `ov geo-replicator-restart`: restarts a geo-replicator.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-replicator-restart` (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::Command GetGeoReplicatorRestartCommand(std::string_view ns, std::string_view cliName);

// Asks for one geo-replicator to be restarted.
class GeoReplicatorRestart : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
