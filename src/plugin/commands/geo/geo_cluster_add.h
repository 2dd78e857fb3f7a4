// `ov geo-cluster-add`: adds a geo-replication destination cluster.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-cluster-add` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGeoClusterAddCommand(std::string_view ns, std::string_view cliName);

// Registers a destination cluster; prints its new ID, never the API key.
class GeoClusterAdd : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
