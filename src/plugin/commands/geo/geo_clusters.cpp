/*
 * Defines `geo-clusters`, whose only flag is `--json`. Its Run lists the destination IDs through
 * ShowFetched.
 */
#include "plugin/commands/geo/geo_clusters.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"

namespace orvel {

sdk::cli::CommandDefinition GetGeoClustersCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("geo-clusters", ns, cliName, "GEOCLUSTERS_DESCRIPTION", "GEOCLUSTERS_USAGE",
                    Offered::PrivateOnly, {SwitchFlag("json", "GEOCLUSTERS_ARG_JSON")});
}

void GeoClusters::Run(const sdk::cli::CommandLine&) {
  ShowFetched(ui_, api_.GeoClusters(settings_.Json), settings_.Json,
              [this](const models::GeoClusters& ids) {
                auto table = ui_.Table({T("GEOCLUSTERS_TABLE_HEADER")});
                // One single-column row per ID, in the order the API returned them.
                for (const std::string& id : ids) table.Add({id});
                table.Print();
              });
}

}  // namespace orvel
