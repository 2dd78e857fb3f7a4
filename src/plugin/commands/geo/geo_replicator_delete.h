// `ov geo-replicator-delete`: deletes a geo-replicator.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-replicator-delete` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoReplicatorDeleteCommand(std::string_view ns, std::string_view cliName);

// Deletes one geo-replicator.
class GeoReplicatorDelete : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
