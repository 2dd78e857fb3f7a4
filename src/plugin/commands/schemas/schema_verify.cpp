#include "plugin/commands/schemas/schema_verify.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/schemas/schema_flags.h"

namespace orvel {

sdk::cli::Command GetSchemaVerifyCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("schema-verify", ns, cliName, "SCHEMA_VERIFY_DESCRIPTION", "SCHEMA_VERIFY_USAGE");
  command.flags = SchemaDefinitionFlags();
  command.flags.push_back(SwitchFlag("json", "SCHEMAS_ARG_JSON"));
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
