/*
 * Defines and runs `broker-config`, whose flags depend on the mode. Without --config, Run fetches
 * the broker's entries and prints them with defaults marked. With --config, it parses the options
 * and sends them as an update or a reset.
 */
#include "plugin/commands/cluster/broker_config.h"

#include "plugin/commands/cluster/cluster_steps.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::CommandDefinition GetBrokerConfigCommand(std::string_view ns, std::string_view cliName) {
  // The public cloud only shows a broker's configuration; changing it is private only.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::CommandDefinition command = NewCommand(
      "broker-config", ns, cliName,
      isPublic ? "BROKER-CONFIG_DESCRIPTION_PUBLIC" : "BROKER-CONFIG_DESCRIPTION",
      isPublic ? "BROKER-CONFIG_USAGE_PUBLIC" : "BROKER-CONFIG_USAGE", Offered::InBothModes,
      {
          IntFlag("broker, b", "BROKER-CONFIG_ARG_BROKER"),
          TextFlag("filter, f", "BROKER-CONFIG_ARG_FILTER"),
      });
  // The flags end up in this order: broker, filter, then config and default in private mode only,
  // then verbose and json.
  if (!isPublic) {
    command.flags.push_back(TextListFlag("config, c", "BROKER-CONFIG_ARG_CONFIG"));
    command.flags.push_back(SwitchFlag("default, d", "CLUSTER-CONFIG_ARG_CONFIG_DEFAULT"));
  }
  command.flags.push_back(SwitchFlag("verbose, v", "CONFIG_ARG_VERBOSE"));
  command.flags.push_back(SwitchFlag("json", "CLUSTER_ARG_JSON"));
  return command;
}

void BrokerConfig::Run(const sdk::cli::CommandLine& cli) {
  auto id = RequireBrokerId(ui_, cli, settings_);
  if (!id) return;
  // An empty --config list means showing; anything in it means changing.
  if (settings_.Config.empty()) {
    // Always the verbose form: the short table needs each entry's default flag too.
    return ShowFetched(ui_, api_.GetBrokerConfig(*id, settings_.Filter, true, settings_.Json),
                       settings_.Json, [this](const models::BrokerConfigs& configs) {
                         // With markDefaults set, an entry at its default value shows the
                         // default-value text in place of its value, in both the short and the
                         // verbose table.
                         PrintConfigTable(ui_, configs, settings_.Verbose, true);
                       });
  }
  // ParseConfigOptions has already printed the parsing failure when it gives nothing.
  auto configs = ParseConfigOptions(ui_, settings_);
  if (!configs) return;
  // --default is read twice here: by the parse, for which entries reset, and by the update request
  // itself.
  ShowDone(ui_, api_.UpdateBrokerConfig(*id, *configs, settings_.Default),
           T("BROKER_CONFIG-SET_SUCCESS"));
}

}  // namespace orvel
