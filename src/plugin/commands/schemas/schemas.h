// `ov schemas`: lists the schemas of the registry.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `schemas` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetSchemasCommand(std::string_view ns, std::string_view cliName);

// Lists the schemas of the registry, the versions of one schema, or one version's definition.
class Schemas : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
