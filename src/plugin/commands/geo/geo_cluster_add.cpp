#include "plugin/commands/geo/geo_cluster_add.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGeoClusterAddCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command = NewCommand("geo-cluster-add", ns, cliName,
                                         "GEOCLUSTER-ADD_DESCRIPTION", "GEOCLUSTER-ADD_USAGE");
  // Both texts tell which command of this CLI gives the destination's address and key.
  const Params cli = {{"CLI", std::string(cliName)}};
  command.flags = {
      TextFlag("api-address, r", "GEOCLUSTER-ADD_ARG_REST_API_URL", cli),
      TextFlag("api-key, k", "GEOCLUSTER-ADD_ARG_REST_API_KEY", cli),
      TextFlag("name, n", "GEOCLUSTER-ADD_ARG_NAME"),
      SwitchFlag("skip-ssl-validation, s", "GEOCLUSTER-ADD_ARG_SKIP_SSL_VALIDN"),
      SwitchFlag("json", "GEOCLUSTER_ARG_JSON"),
  };
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
