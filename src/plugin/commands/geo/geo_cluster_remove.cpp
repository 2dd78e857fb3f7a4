/*
 * Defines `geo-cluster-remove` with a destination ID and `--force`. Its Run requires the ID, asks
 * the admin API to remove that destination, and prints OK only when no error came back.
 */
#include "plugin/commands/geo/geo_cluster_remove.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::CommandDefinition GetGeoClusterRemoveCommand(std::string_view ns,
                                                       std::string_view cliName) {
  return NewCommand("geo-cluster-remove", ns, cliName, "GEOCLUSTER-REMOVE_DESCRIPTION",
                    "GEOCLUSTER-REMOVE_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("destination, d", "GEOCLUSTER_ARG_ID"),
                        SwitchFlag("force, f", "GEOCLUSTER-REMOVE_ARG_FORCE"),
                    });
}

void GeoClusterRemove::Run(const sdk::cli::CommandLine&) {
  if (!FlagGiven(ui_, settings_.Destination, "GEOCLUSTER_ARG_ID_REQUIRED")) return;
  // A returned error stops the command. An empty result falls through to Ok. The force switch goes
  // to the API, not to a prompt here.
  if (auto err = api_.RemoveGeoCluster(settings_.Destination, settings_.Force)) {
    return FailedRequest(ui_, *err);
  }
  ui_.Ok();
}

}  // namespace orvel
