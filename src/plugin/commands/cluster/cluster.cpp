/*
 * Prints the cluster: its ID and controller, a row per broker, then the cluster-wide broker
 * defaults. Unlike the other commands in this group, it does the fetch, the failure report and the
 * JSON choice itself.
 */
#include "plugin/commands/cluster/cluster.h"

#include "plugin/commands/cluster/cluster_steps.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/models/cluster.h"

namespace orvel {

sdk::cli::CommandDefinition GetClusterCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("cluster", ns, cliName, "CLUSTER_DESCRIPTION", "CLUSTER_USAGE",
                    Offered::InBothModes, {SwitchFlag("json", "CLUSTER_ARG_JSON")});
}

void Cluster::Run(const sdk::cli::CommandLine& cli) {
  // Positional arguments are refused before any request is made.
  if (!AcceptsNoArguments(ui_, cli)) return;
  auto fetched = api_.GetCluster(settings_.Json);
  if (!fetched) return FailedRequest(ui_, fetched.error());
  // In JSON mode only the raw response is printed, with no tables and no "OK".
  if (settings_.Json) return SayJSON(ui_, fetched->JSON);
  const models::ClusterDetail& cluster = fetched->Record;

  ui_.Say(T("CLUSTER_HEADER"));
  auto summary = ui_.Table({T("CLUSTER_ID_HEADER"), T("CLUSTER_CONTROLLER_HEADER")});
  // The controller is shown only by its broker ID.
  summary.Add({cluster.Id, std::to_string(cluster.Controller.Id)});
  summary.Print();

  ui_.Say(T("CLUSTER_BROKERS_HEADER"));
  auto brokers = ui_.Table({T("CLUSTER_BROKERS_ID_HEADER"), T("CLUSTER_BROKERS_HOST_HEADER"),
                            T("CLUSTER_BROKERS_PORT_HEADER"), T("CLUSTER_BROKERS_RACK_HEADER")});
  // One row is added per broker, in the order the response lists them.
  for (const models::Broker& b : cluster.Brokers) {
    brokers.Add({std::to_string(b.Id), b.Host, std::to_string(b.Port), b.Rack});
  }
  brokers.Print();

  // Without cluster-wide defaults the listing ends on this line, without "OK".
  if (cluster.Configs.empty()) return ui_.Say(T("NO_DYNAMIC_CONFIGS"));
  ui_.Say(T("CLUSTER_CONFIGS_HEADER"));
  PrintConfigTable(ui_, cluster.Configs);
  // "OK" is reached only when there were defaults to print.
  ui_.Ok();
}

}  // namespace orvel
