#include "plugin/commands/geo/geo_replicator_pause.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGeoReplicatorPauseCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-replicator-pause", ns, cliName, "GEOREPLICATOR-PAUSE_DESCRIPTION",
                 "GEOREPLICATOR-PAUSE_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOREPLICATOR-PAUSE_ARG_DESTINATION"),
      TextFlag("name, n", "GEOREPLICATOR-PAUSE_ARG_NAME"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
