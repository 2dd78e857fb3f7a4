// `ov schema-remove`: removes a schema from the registry.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// The definition of `schema-remove` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetSchemaRemoveCommand(std::string_view ns, std::string_view cliName);

// Removes a whole schema or one of its versions, after a confirmation unless forced.
class SchemaRemove : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
