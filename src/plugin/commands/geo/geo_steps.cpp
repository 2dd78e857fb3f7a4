/*
 * Holds the checks and output the geo commands share. FlagGiven turns an empty value into a usage
 * failure, GeoReplicatorGiven applies it to the destination and then the name, and
 * PrintGeoReplicators fills a five-column table.
 */
#include "plugin/commands/geo/geo_steps.h"

#include "plugin/i18n/i18n.h"

namespace orvel {

bool FlagGiven(sdk::terminal::UI& ui, const std::string& value, std::string_view requiredId) {
  // Any non-empty value passes, even one made only of spaces.
  if (!value.empty()) return true;
  ui.FailedUsage(T(requiredId));
  return false;
}

bool GeoReplicatorGiven(sdk::terminal::UI& ui, const config::Config& settings) {
  // Because && short-circuits, a missing destination prints only its own message and the name is
  // never checked.
  return FlagGiven(ui, settings.Destination, "GEOREPLICATOR_ARG_DESTINATION_REQUIRED") &&
         FlagGiven(ui, settings.Name, "GEOREPLICATOR_ARG_NAME_REQUIRED");
}

void PrintGeoReplicators(sdk::terminal::UI& ui, const models::GeoReplicators& replicators) {
  auto table = ui.Table({T("GEOCLUSTER_HDR_REPL_NAME"), T("GEOCLUSTER_HDR_REPL_STATUS"),
                         T("GEOCLUSTER_HDR_REPL_ORIG_BOOTSTRAP"),
                         T("GEOCLUSTER_HDR_REPL_ORIG_TOPIC"), T("GEOCLUSTER_HDR_REPL_DEST_TOPIC")});
  for (const models::GeoReplicatorDetail& r : replicators) {
    table.Add(
        {r.Name, r.Status, r.OriginBootstrapServers, r.OriginTopicName, r.DestinationTopicName});
  }
  // The table is printed even when there are no rows.
  table.Print();
}

}  // namespace orvel
