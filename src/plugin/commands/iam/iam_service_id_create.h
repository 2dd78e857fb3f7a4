// `ov iam-service-id-create`: creates an IAM service ID authorized to an Orvel release.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `iam-service-id-create` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetIamServiceIdCreateCommand(std::string_view ns,
                                                         std::string_view cliName);

class IamServiceIdCreate : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
