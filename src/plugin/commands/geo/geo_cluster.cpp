/*
 * Defines and runs the private-only `geo-cluster` command, whose flags are a destination ID (alias
 * d) and `--json`. Run makes no request until the ID is given. It then passes the admin API's
 * result and the json switch to ShowFetched, together with the human layout: a header, a one-row
 * cluster table, a blank line and the replicator list.
 */
#include "plugin/commands/geo/geo_cluster.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::CommandDefinition GetGeoClusterCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("geo-cluster", ns, cliName, "GEOCLUSTER_DESCRIPTION", "GEOCLUSTER_USAGE",
                    Offered::PrivateOnly,
                    {
                        TextFlag("destination, d", "GEOCLUSTER_ARG_ID"),
                        SwitchFlag("json", "GEOCLUSTER_ARG_JSON"),
                    });
}

void GeoCluster::Run(const sdk::cli::CommandLine&) {
  // FlagGiven handles the missing-ID case, and Run stops without a request.
  if (!FlagGiven(ui_, settings_.Destination, "GEOCLUSTER_ARG_ID_REQUIRED")) return;
  ShowFetched(ui_, api_.GetGeoCluster(settings_.Destination, settings_.Json), settings_.Json,
              [this](const models::GeoClusterDetail& cluster) {
                ui_.Say(T("GEOCLUSTER_HEADER"), cluster.Id);
                auto table =
                    ui_.Table({T("GEOCLUSTER_HDR_CLUSTER_ID"), T("GEOCLUSTER_HDR_CLUSTER_NAME"),
                               T("GEOCLUSTER_HDR_API_URL"), T("GEOCLUSTER_HDR_SKIP_SSL")});
                // The skip-SSL switch is printed as a literal, untranslated true or false.
                table.Add({cluster.Id, cluster.Name, cluster.ApiAddress,
                           cluster.SkipSslValidation ? "true" : "false"});
                table.Print();
                // A blank line separates the cluster table from the replicators.
                ui_.Say("");
                ui_.Say(T("GEOCLUSTER_REPLS_HEADER"));
                PrintGeoReplicators(ui_, cluster.GeoReplicators);
              });
}

}  // namespace orvel
