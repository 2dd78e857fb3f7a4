// `ov geo-cluster-remove`: removes a geo-replication destination cluster.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-cluster-remove` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGeoClusterRemoveCommand(std::string_view ns,
                                                       std::string_view cliName);

// Unregisters a destination cluster, without asking.
class GeoClusterRemove : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
