/*
 * Prints one broker picked by ID. After the ID is checked, it fetches the broker's detail and
 * shows either the raw JSON or a summary table followed by that broker's configuration entries.
 */
#include "plugin/commands/cluster/broker.h"

#include "plugin/commands/cluster/cluster_steps.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/models/cluster.h"

namespace orvel {

sdk::cli::CommandDefinition GetBrokerCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("broker", ns, cliName, "BROKER_DESCRIPTION", "BROKER_USAGE",
                    Offered::InBothModes,
                    {
                        IntFlag("broker, b", "BROKER_ARG_BROKER"),
                        SwitchFlag("json", "CLUSTER_ARG_JSON"),
                    });
}

void Broker::Run(const sdk::cli::CommandLine& cli) {
  // RequireBrokerId has already printed the usage failure when it gives nothing, so this only
  // stops.
  auto id = RequireBrokerId(ui_, cli, settings_);
  if (!id) return;
  // The JSON switch goes both to the request and to ShowFetched; the lambda prints the record
  // form.
  ShowFetched(ui_, api_.GetBroker(*id, settings_.Json), settings_.Json,
              [this](const models::BrokerDetail& broker) {
                ui_.Say(T("BROKER_HEADER"));
                auto summary = ui_.Table({T("BROKER_ID_HEADER"), T("BROKER_HOST_HEADER"),
                                          T("BROKER_PORT_HEADER"), T("BROKER_RACK_HEADER")});
                summary.Add({std::to_string(broker.Id), broker.Host, std::to_string(broker.Port),
                             broker.Rack});
                summary.Print();
                ui_.Say(T("BROKER_CONFIGS_HEADER"));
                // This uses the short three-column form, with no default marker, as `cluster`
                // does.
                PrintConfigTable(ui_, broker.Configs);
              });
}

}  // namespace orvel
