/*
 * Builds the `broker-config` definition, whose description, usage and flags depend on whether
 * `cliName` is a public cloud name.
 */
#include "plugin/commands/config/broker_config.h"

#include "plugin/commands/definition.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::Command GetBrokerConfigCommand(std::string_view ns, std::string_view cliName) {
  // The public cloud only shows a broker's configuration; changing it is private only.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::Command command =
      NewCommand("broker-config", ns, cliName,
                 isPublic ? "BROKER-CONFIG_DESCRIPTION_PUBLIC" : "BROKER-CONFIG_DESCRIPTION",
                 isPublic ? "BROKER-CONFIG_USAGE_PUBLIC" : "BROKER-CONFIG_USAGE");
  command.flags = {
      IntFlag("broker, b", "BROKER-CONFIG_ARG_BROKER"),
      TextFlag("filter, f", "BROKER-CONFIG_ARG_FILTER"),
  };
  // Only outside the public cloud does the command take assignments and a reset switch; verbose
  // and json follow in both modes, so the public order is broker, filter, verbose, json.
  if (!isPublic) {
    command.flags.push_back(TextListFlag("config, c", "BROKER-CONFIG_ARG_CONFIG"));
    command.flags.push_back(SwitchFlag("default, d", "CLUSTER-CONFIG_ARG_CONFIG_DEFAULT"));
  }
  command.flags.push_back(SwitchFlag("verbose, v", "CONFIG_ARG_VERBOSE"));
  command.flags.push_back(SwitchFlag("json", "CLUSTER_ARG_JSON"));
  return command;
}

}  // namespace orvel
