/*
 * Defines geo-replicator-resume with destination and name flags, then runs it. Once
 * GeoReplicatorGiven has checked both flags, one status update asking for "RUNNING" is sent, and
 * ShowDone reports its outcome.
 */
#include "plugin/commands/geo/geo_replicator_resume.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::Command GetGeoReplicatorResumeCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("geo-replicator-resume", ns, cliName, "GEOREPLICATOR-RESUME_DESCRIPTION",
                 "GEOREPLICATOR-RESUME_USAGE");
  command.flags = {
      TextFlag("destination, d", "GEOREPLICATOR-RESUME_ARG_DESTINATION"),
      TextFlag("name, n", "GEOREPLICATOR-RESUME_ARG_NAME"),
  };
  command.privateOnly = true;
  return command;
}

void GeoReplicatorResume::Run(const sdk::cli::CommandLine&) {
  if (!GeoReplicatorGiven(ui_, config_)) return;
  // Resuming sets the same status value that a running geo-replicator is asked for; pause sends
  // "PAUSED" instead.
  ShowDone(ui_, api_.UpdateGeoReplicatorStatus(config_.Destination, config_.Name, "RUNNING"),
           T("GEOREPLICATOR-RESUME_SUCCESS"));
}

}  // namespace orvel
