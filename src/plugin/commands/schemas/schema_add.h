// `ov schema-add`: adds a schema to the registry.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `schema-add` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetSchemaAddCommand(std::string_view ns, std::string_view cliName);

// Adds a schema file to the registry as a new schema or a new version of an existing one.
class SchemaAdd : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
