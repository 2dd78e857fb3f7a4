/*
 * Builds the flag list shared by the schema commands that read a definition; `schema-add` appends
 * its own switches after these.
 */
#include "plugin/commands/schemas/schema_flags.h"

#include "plugin/commands/definition.h"

namespace orvel {

std::vector<sdk::cli::FlagDefinition> SchemaDefinitionFlags() {
  return {
      SwitchFlag("create", "SCHEMA_ARG_CREATE"),
      TextFlag("name", "SCHEMA_ARG_NAME"),
      TextFlag("version", "SCHEMA_ARG_VERSION"),
      TextFlag("file", "SCHEMA_ARG_FILE"),
      TraceFlag(),
  };
}

}  // namespace orvel
