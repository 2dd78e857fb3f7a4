#include "plugin/commands/schemas/schema_add.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/schemas/schema_flags.h"

namespace orvel {

sdk::cli::Command GetSchemaAddCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("schema-add", ns, cliName, "SCHEMA_ADD_DESCRIPTION", "SCHEMA_ADD_USAGE");
  command.flags = SchemaDefinitionFlags();
  command.flags.push_back(SwitchFlag("i", "INTERACTIVE_DESCRIPTION"));
  command.flags.push_back(SwitchFlag("json", "SCHEMAS_ARG_JSON"));
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
