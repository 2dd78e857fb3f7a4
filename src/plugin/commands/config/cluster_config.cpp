/*
 * Builds the `cluster-config` definition with assignment, reset, all-brokers and JSON flags.
 */
#include "plugin/commands/config/cluster_config.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetClusterConfigCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command = NewCommand("cluster-config", ns, cliName,
                                         "CLUSTER-CONFIG_DESCRIPTION", "CLUSTER-CONFIG_USAGE");
  command.flags = {
      TextListFlag("config, c", "CLUSTER-CONFIG_ARG_CONFIG"),
      SwitchFlag("default, d", "CLUSTER-CONFIG_ARG_CONFIG_DEFAULT"),
      SwitchFlag("static-config-all-brokers", "CLUSTER-CONFIG_ARG_STATIC_CONFIG_ALL_BROKERS"),
      SwitchFlag("json", "CLUSTER_ARG_JSON"),
  };
  // Offered only outside the public cloud; in that mode the caller of GetCLICommands leaves it
  // out.
  command.privateOnly = true;
  return command;
}

}  // namespace orvel
