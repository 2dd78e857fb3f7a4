// `ov iam-add-release-to-team`: adds an Orvel release to an IAM team.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `iam-add-release-to-team` (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::CommandDefinition GetIamAddReleaseToTeamCommand(std::string_view ns,
                                                          std::string_view cliName);

class IamAddReleaseToTeam : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
