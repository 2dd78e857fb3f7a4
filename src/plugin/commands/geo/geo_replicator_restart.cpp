/*
 * Defines geo-replicator-restart with destination and name flags, then runs it. Once
 * GeoReplicatorGiven has checked both flags, one status update asking for "RESTART" is sent, and
 * ShowDone reports its outcome.
 */
#include "plugin/commands/geo/geo_replicator_restart.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::Command GetGeoReplicatorRestartCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-replicator-restart", ns, cliName, "GEOREPLICATOR-RESTART_DESCRIPTION",
                 "GEOREPLICATOR-RESTART_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOREPLICATOR-RESTART_ARG_DESTINATION"),
      TextFlag("name, n", "GEOREPLICATOR-RESTART_ARG_NAME"),
  };
  command.privateOnly = true;
  return command;
}

void GeoReplicatorRestart::Run(const sdk::cli::CommandLine&) {
  if (!GeoReplicatorGiven(ui_, config_)) return;
  // Restart is a status value on the update call, not a separate request.
  ShowDone(ui_, api_.UpdateGeoReplicatorStatus(config_.Destination, config_.Name, "RESTART"),
           T("GEOREPLICATOR-RESTART_SUCCESS"));
}

}  // namespace orvel
