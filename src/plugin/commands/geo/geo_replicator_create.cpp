#include "plugin/commands/geo/geo_replicator_create.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGeoReplicatorCreateCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-replicator-create", ns, cliName, "GEOREPLICATOR-CREATE_DESCRIPTION",
                 "GEOREPLICATOR-CREATE_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOREPLICATOR-CREATE_ARG_DESTINATION"),
      TextFlag("topics, t", "GEOREPLICATOR-CREATE_ARG_TOPICS"),
      TextFlag("prefix, p", "GEOREPLICATOR-CREATE_ARG_PREFIX"),
      TextFlag("from, f", "GEOREPLICATOR-CREATE_ARG_FROM"),
      SwitchFlag("json", "GEOREPLICATOR_ARG_JSON"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
