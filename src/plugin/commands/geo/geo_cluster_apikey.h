// `ov geo-cluster-apikey`: gives the REST address and an API key of this cluster for its use as a
// destination.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-cluster-apikey` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetGeoClusterApikeyCommand(std::string_view ns,
                                                       std::string_view cliName);

// Creates an API key on this cluster and prints the arguments that add it elsewhere.
class GeoClusterApikey : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
