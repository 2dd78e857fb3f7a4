/*
 * Defines and runs `cluster-config`, which is offered in private mode only. Run reads everything
 * from the settings. Without --config it shows the dynamic cluster-wide defaults; otherwise the
 * parsed entries go either to the dynamic update or, after a warning and a question, to the static
 * update.
 */
#include "plugin/commands/cluster/cluster_config.h"

#include "plugin/commands/cluster/cluster_steps.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/models/cluster.h"

namespace orvel {

sdk::cli::CommandDefinition GetClusterConfigCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand(
      "cluster-config", ns, cliName, "CLUSTER-CONFIG_DESCRIPTION", "CLUSTER-CONFIG_USAGE",
      Offered::PrivateOnly,
      {
          TextListFlag("config, c", "CLUSTER-CONFIG_ARG_CONFIG"),
          SwitchFlag("default, d", "CLUSTER-CONFIG_ARG_CONFIG_DEFAULT"),
          SwitchFlag("static-config-all-brokers", "CLUSTER-CONFIG_ARG_STATIC_CONFIG_ALL_BROKERS"),
          SwitchFlag("json", "CLUSTER_ARG_JSON"),
      });
}

// The command line itself is never read; flags arrive through settings_.
void ClusterConfig::Run(const sdk::cli::CommandLine&) {
  if (settings_.Config.empty()) {
    return ShowFetched(ui_, api_.GetClusterConfig(settings_.Json), settings_.Json,
                       [this](const models::ClusterConfigs& cluster) {
                         // An empty list prints its own message in place of a header and an empty
                         // table.
                         if (cluster.Configs.empty()) {
                           return ui_.Say(T("CLUSTER-CONFIG_NO_OVERRIDES"));
                         }
                         ui_.Say(T("CLUSTER-CONFIG_CONFIG_HEADER"));
                         PrintConfigTable(ui_, cluster.Configs);
                       });
  }
  auto configs = ParseConfigOptions(ui_, settings_);
  if (!configs) return;
  // Without --static-config-all-brokers the change is dynamic and is sent with no question.
  if (!settings_.StaticConfigAllBrokers) {
    return ShowDone(ui_, api_.UpdateClusterConfig(*configs, settings_.Default),
                    T("CLUSTER-CONFIG_SET_SUCCESS"));
  }
  // Every broker restarts to take the static configuration: always asked, nothing skips it.
  ui_.Warn(T("CLUSTER-CONFIG_STATIC_CONFIG_ALL_BROKERS_WARNING"));
  if (!ConfirmUnlessForced(ui_, false, T("CLUSTER-CONFIG_STATIC_CONFIG_ALL_BROKERS_CONFIRM"),
                           T("CLUSTER-CONFIG_STATIC_CONFIG_ALL_BROKERS_CANCELED"))) {
    // A refusal sends nothing; ConfirmUnlessForced has already been given the cancellation text to
    // show.
    return;
  }
  // The static update takes the same parsed entries and --default as the dynamic one, and reports
  // the same success text.
  ShowDone(ui_, api_.UpdateStaticClusterConfig(*configs, settings_.Default),
           T("CLUSTER-CONFIG_SET_SUCCESS"));
}

}  // namespace orvel
