#include "plugin/commands/geo/geo_cluster_apikey.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGeoClusterApikeyCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-cluster-apikey", ns, cliName, "GEOCLUSTER_APIKEY_DESCRIPTION",
                 "GEOCLUSTER_APIKEY_USAGE");
  command.flags = {
      TextFlag("name, n", "GEOCLUSTER_APIKEY_ARG_NAME"),
      SwitchFlag("json", "GEOCLUSTER_APIKEY_ARG_JSON"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
