/*
 * Holds the code behind the four geo-replicator change commands. ReplicatorChangeCommand builds
 * each definition from the ids in a ReplicatorChange, and ChangeReplicator runs it, so the
 * commands differ only by their constant.
 */
#include "plugin/commands/geo/geo_replicator_change.h"

#include <string>

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/skeleton.h"

namespace orvel {
sdk::cli::CommandDefinition ReplicatorChangeCommand(const ReplicatorChange& change,
                                                    std::string_view ns, std::string_view cliName) {
  // All four commands share the flag names and aliases. Only their help ids differ.
  return NewCommand(std::string(change.name), ns, cliName, change.descriptionId, change.usageId,
                    Offered::PrivateOnly,
                    {
                        TextFlag("destination, d", change.destinationId),
                        TextFlag("name, n", change.nameId),
                    });
}

void ChangeReplicator(sdk::terminal::UI& ui, api::APIClient& api, const config::Config& settings,
                      const ReplicatorChange& change) {
  // GeoReplicatorGiven checks the destination and the name first. On false, no request is sent.
  if (!GeoReplicatorGiven(ui, settings)) return;
  const std::string& destination = settings.Destination;
  const std::string& name = settings.Name;
  // An empty status selects deletion, as in kReplicatorDelete. Any other status, for example
  // "PAUSED" for kReplicatorPause, is sent as the new status.
  ShowDone(ui,
           change.status.empty()
               ? api.DeleteGeoReplicator(destination, name)
               : api.UpdateGeoReplicatorStatus(destination, name, std::string(change.status)),
           T(change.successId));
}

}  // namespace orvel
