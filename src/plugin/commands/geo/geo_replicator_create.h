// `ov geo-replicator-create`: creates a geo-replicator to a destination cluster.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-replicator-create` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGeoReplicatorCreateCommand(std::string_view ns,
                                                          std::string_view cliName);

// Starts geo-replication of a list of topics to one destination.
class GeoReplicatorCreate : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
