// `ov iam-service-id`: shows one IAM service ID bound to an Orvel release.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"
#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `iam-service-id` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetIamServiceIdCommand(std::string_view ns, std::string_view cliName);

class IamServiceId : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
