// `ov geo-cluster`: shows one geo-replication destination cluster.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-cluster` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGeoClusterCommand(std::string_view ns, std::string_view cliName);

// Prints one destination cluster and its geo-replicators.
class GeoCluster : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
