// `ov geo-replicator-restart`, `-pause`, `-resume` and `-delete`: one change to one
// geo-replicator each, alike but for their texts and what they ask of the admin API.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"

namespace orvel {

// One of the changes: the command's name, its catalog ids, and the status it asks for (none:
// the geo-replicator is deleted).
struct ReplicatorChange {
  std::string_view name;
  std::string_view descriptionId, usageId, destinationId, nameId, successId;
  std::string_view status;
};

inline constexpr ReplicatorChange kReplicatorRestart{"geo-replicator-restart",
                                                     "GEOREPLICATOR-RESTART_DESCRIPTION",
                                                     "GEOREPLICATOR-RESTART_USAGE",
                                                     "GEOREPLICATOR-RESTART_ARG_DESTINATION",
                                                     "GEOREPLICATOR-RESTART_ARG_NAME",
                                                     "GEOREPLICATOR-RESTART_SUCCESS",
                                                     "RESTART"};
inline constexpr ReplicatorChange kReplicatorPause{"geo-replicator-pause",
                                                   "GEOREPLICATOR-PAUSE_DESCRIPTION",
                                                   "GEOREPLICATOR-PAUSE_USAGE",
                                                   "GEOREPLICATOR-PAUSE_ARG_DESTINATION",
                                                   "GEOREPLICATOR-PAUSE_ARG_NAME",
                                                   "GEOREPLICATOR-PAUSE_SUCCESS",
                                                   "PAUSED"};
inline constexpr ReplicatorChange kReplicatorResume{"geo-replicator-resume",
                                                    "GEOREPLICATOR-RESUME_DESCRIPTION",
                                                    "GEOREPLICATOR-RESUME_USAGE",
                                                    "GEOREPLICATOR-RESUME_ARG_DESTINATION",
                                                    "GEOREPLICATOR-RESUME_ARG_NAME",
                                                    "GEOREPLICATOR-RESUME_SUCCESS",
                                                    "RUNNING"};
inline constexpr ReplicatorChange kReplicatorDelete{"geo-replicator-delete",
                                                    "GEOREPLICATOR-DELETE_DESCRIPTION",
                                                    "GEOREPLICATOR-DELETE_USAGE",
                                                    "GEOREPLICATOR-DELETE_ARG_DESTINATION",
                                                    "GEOREPLICATOR-DELETE_ARG_NAME",
                                                    "GEOREPLICATOR-DELETE_SUCCESS",
                                                    ""};

// The definition of the change's command (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::CommandDefinition ReplicatorChangeCommand(const ReplicatorChange& change,
                                                    std::string_view ns, std::string_view cliName);

template <const ReplicatorChange& change>
sdk::cli::CommandDefinition GetReplicatorChangeCommand(std::string_view ns,
                                                       std::string_view cliName) {
  return ReplicatorChangeCommand(change, ns, cliName);
}

// Asks for the change of the one geo-replicator that the destination and the name address.
void ChangeReplicator(sdk::terminal::UI& ui, api::APIClient& api, const config::Config& settings,
                      const ReplicatorChange& change);

template <const ReplicatorChange& change>
class GeoReplicatorChange : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine&) { ChangeReplicator(ui_, api_, settings_, change); }
};

}  // namespace orvel
