#include "plugin/commands/geo/geo_cluster_remove.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGeoClusterRemoveCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-cluster-remove", ns, cliName, "GEOCLUSTER-REMOVE_DESCRIPTION",
                 "GEOCLUSTER-REMOVE_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOCLUSTER_ARG_ID"),
      SwitchFlag("force, f", "GEOCLUSTER-REMOVE_ARG_FORCE"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
