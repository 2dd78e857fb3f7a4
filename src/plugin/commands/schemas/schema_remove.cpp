#include "plugin/commands/schemas/schema_remove.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetSchemaRemoveCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("schema-remove", ns, cliName, "SCHEMA_REMOVE_DESCRIPTION", "SCHEMA_REMOVE_USAGE");
  command.flags = {
      TraceFlag(),
      TextFlag("name", "SCHEMA_ARG_NAME"),
      TextFlag("id", "SCHEMA_ARG_ID"),
      SwitchFlag("force", "SCHEMA_REMOVE_ARG_FORCE"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
