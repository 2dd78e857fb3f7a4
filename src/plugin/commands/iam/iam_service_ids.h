// `ov iam-service-ids`: lists the IAM service IDs bound to an Orvel release.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `iam-service-ids` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetIamServiceIdsCommand(std::string_view ns, std::string_view cliName);

class IamServiceIds : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
