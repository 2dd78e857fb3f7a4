/*
 * Defines geo-replicator-delete with destination and name flags, then runs it. Run checks both
 * flags through GeoReplicatorGiven and then sends one delete request, whose outcome ShowDone
 * reports with the success text.
 */
#include "plugin/commands/geo/geo_replicator_delete.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::Command GetGeoReplicatorDeleteCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-replicator-delete", ns, cliName, "GEOREPLICATOR-DELETE_DESCRIPTION",
                 "GEOREPLICATOR-DELETE_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOREPLICATOR-DELETE_ARG_DESTINATION"),
      TextFlag("name, n", "GEOREPLICATOR-DELETE_ARG_NAME"),
  };
  // This form of NewCommand takes no availability argument, so private-only is set on the returned
  // Command.
  command.privateOnly = true;
  return command;
}

void GeoReplicatorDelete::Run(const sdk::cli::CommandLine&) {
  if (!GeoReplicatorGiven(ui_, config_)) return;
  ShowDone(ui_, api_.DeleteGeoReplicator(config_.Destination, config_.Name),
           T("GEOREPLICATOR-DELETE_SUCCESS"));
}

}  // namespace orvel
