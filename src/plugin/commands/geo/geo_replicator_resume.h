// `ov geo-replicator-resume`: resumes a geo-replicator.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `geo-replicator-resume` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoReplicatorResumeCommand(std::string_view ns, std::string_view cliName);

// Asks for one geo-replicator to run again.
class GeoReplicatorResume : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
