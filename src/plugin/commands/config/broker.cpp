/*
 * Builds the `broker` definition: the same texts in every mode, a broker number flag and a JSON
 * output switch.
 */
#include "plugin/commands/config/broker.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetBrokerCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("broker", ns, cliName, "BROKER_DESCRIPTION", "BROKER_USAGE");
  command.flags = {
      IntFlag("broker, b", "BROKER_ARG_BROKER"),
      SwitchFlag("json", "CLUSTER_ARG_JSON"),
  };
  return command;
}

}  // namespace orvel
