// `ov geo-replicator-pause`: pauses a geo-replicator.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-replicator-pause` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoReplicatorPauseCommand(std::string_view ns, std::string_view cliName);

// Asks for one geo-replicator to be paused.
class GeoReplicatorPause : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
