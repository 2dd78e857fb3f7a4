/*
 * Defines geo-replicator-pause with destination and name flags, then runs it. Once
 * GeoReplicatorGiven has checked both flags, one status update asking for "PAUSED" is sent, and
 * ShowDone reports its outcome.
 */
#include "plugin/commands/geo/geo_replicator_pause.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::Command GetGeoReplicatorPauseCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-replicator-pause", ns, cliName, "GEOREPLICATOR-PAUSE_DESCRIPTION",
                 "GEOREPLICATOR-PAUSE_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOREPLICATOR-PAUSE_ARG_DESTINATION"),
      TextFlag("name, n", "GEOREPLICATOR-PAUSE_ARG_NAME"),
  };
  command.privateOnly = true;
  return command;
}

void GeoReplicatorPause::Run(const sdk::cli::CommandLine&) {
  if (!GeoReplicatorGiven(ui_, config_)) return;
  // Resume and restart go through this same call and differ only in the status string they send.
  ShowDone(ui_, api_.UpdateGeoReplicatorStatus(config_.Destination, config_.Name, "PAUSED"),
           T("GEOREPLICATOR-PAUSE_SUCCESS"));
}

}  // namespace orvel
