#include "plugin/commands/geo/geo_clusters.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetGeoClustersCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-clusters", ns, cliName, "GEOCLUSTERS_DESCRIPTION", "GEOCLUSTERS_USAGE");
  command.flags = {SwitchFlag("json", "GEOCLUSTERS_ARG_JSON")};
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
