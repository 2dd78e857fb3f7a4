// `ov geo-clusters`: lists the geo-replication destination clusters.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-clusters` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGeoClustersCommand(std::string_view ns, std::string_view cliName);

// Prints the destination cluster IDs.
class GeoClusters : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
