#include "plugin/commands/schemas/schemas.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetSchemasCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("schemas", ns, cliName, "SCHEMAS_DESCRIPTION", "SCHEMAS_USAGE");
  command.flags = {
      TextFlag("name", "SCHEMA_ARG_NAME"),
      TextFlag("version", "SCHEMA_ARG_VERSION"),
      SwitchFlag("json", "SCHEMAS_ARG_JSON"),
      TraceFlag(),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
