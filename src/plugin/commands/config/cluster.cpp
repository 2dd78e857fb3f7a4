/*
 * Builds the `cluster` definition: the same texts in every mode and only the JSON switch.
 */
#include "plugin/commands/config/cluster.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetClusterCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("cluster", ns, cliName, "CLUSTER_DESCRIPTION", "CLUSTER_USAGE");
  command.flags = {SwitchFlag("json", "CLUSTER_ARG_JSON")};
  return command;
}

}  // namespace orvel
