/*
 * Defines the private-only geo-replicator-create command and runs it. The destination and topics
 * flags must be given, the comma-separated topic list must hold no empty name, and the start
 * offset mode must be known. Only when all of that holds does one create request go to the server.
 * ShowFetched gets the answer, the --json setting and a printer that shows a header and then the
 * shared geo-replicator table for the created geo-replicators.
 */
#include "plugin/commands/geo/geo_replicator_create.h"

#include <algorithm>
#include <string>

#include "plugin/commands/definition.h"
#include "plugin/commands/geo/geo_steps.h"
#include "plugin/commands/option_text.h"
#include "plugin/commands/skeleton.h"
#include "sdk/text/text.h"

namespace orvel {

sdk::cli::CommandDefinition GetGeoReplicatorCreateCommand(std::string_view ns,
                                                          std::string_view cliName) {
  return NewCommand("geo-replicator-create", ns, cliName, "GEOREPLICATOR-CREATE_DESCRIPTION",
                    "GEOREPLICATOR-CREATE_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("destination, d", "GEOREPLICATOR-CREATE_ARG_DESTINATION"),
                        TextFlag("topics, t", "GEOREPLICATOR-CREATE_ARG_TOPICS"),
                        TextFlag("prefix, p", "GEOREPLICATOR-CREATE_ARG_PREFIX"),
                        TextFlag("from, f", "GEOREPLICATOR-CREATE_ARG_FROM"),
                        SwitchFlag("json", "GEOREPLICATOR_ARG_JSON"),
                    });
}

namespace {

// "earliest" or "latest" in any letter case; empty leaves the server's default (earliest).
bool knownOffsetMode(const std::string& offset) {
  const std::string mode = sdk::text::Lower(offset);
  return mode.empty() || mode == "earliest" || mode == "latest";
}

}  // namespace

void GeoReplicatorCreate::Run(const sdk::cli::CommandLine&) {
  // The checks run in this order, and the first one that fails ends Run after its single usage
  // message.
  if (!FlagGiven(ui_, settings_.Destination, "GEOREPLICATOR_ARG_DESTINATION_REQUIRED")) return;
  if (!FlagGiven(ui_, settings_.Topics, "GEOREPLICATOR_ARG_TOPICS_REQUIRED")) return;
  // Each name between commas goes to the server as it stands: an empty one is no topic.
  if (std::ranges::count(splitAll(settings_.Topics, ','), std::string_view()) > 0) {
    // The check fails when any piece of the split is empty, so no request is sent for such a list.
    return ui_.FailedUsage(
        T("GEOREPLICATOR_ARG_TOPICS_EMPTY_NAME", {{"Topics", settings_.Topics}}));
  }
  // The mode is matched without regard to case, so "Latest" passes and "newest" fails. The raw
  // flag value is what gets sent, not the lower-cased one.
  if (!knownOffsetMode(settings_.From)) return ui_.FailedUsage(T("GEOREPLICATOR_ARG_UNKNOWN_FROM"));
  // Reached only after every check has passed. The printer captures this so that it can reach ui_.
  ShowFetched(ui_,
              api_.CreateGeoReplicator(settings_.Destination, settings_.Topics, settings_.Prefix,
                                       settings_.From, settings_.Json),
              settings_.Json, [this](const models::GeoReplicators& created) {
                ui_.Say(T("GEOREPLICATOR_DETAIL_HEADER"));
                PrintGeoReplicators(ui_, created);
              });
}

}  // namespace orvel
