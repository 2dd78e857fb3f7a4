#include "plugin/commands/geo/geo_cluster.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGeoClusterCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-cluster", ns, cliName, "GEOCLUSTER_DESCRIPTION", "GEOCLUSTER_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOCLUSTER_ARG_ID"),
      SwitchFlag("json", "GEOCLUSTER_ARG_JSON"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
