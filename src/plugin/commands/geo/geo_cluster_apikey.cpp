/*
 * Defines `geo-cluster-apikey`, a private-only command with an optional name and `--json`. Its Run
 * asks the admin API for an API key of this cluster and shows the result through ShowFetched.
 */
#include "plugin/commands/geo/geo_cluster_apikey.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/mode.h"
#include "plugin/models/geo.h"
#include "sdk/plugin/plugin_context.h"

namespace orvel {

sdk::cli::CommandDefinition GetGeoClusterApikeyCommand(std::string_view ns,
                                                       std::string_view cliName) {
  return NewCommand("geo-cluster-apikey", ns, cliName, "GEOCLUSTER_APIKEY_DESCRIPTION",
                    "GEOCLUSTER_APIKEY_USAGE", Offered::PrivateOnly,
                    {
                        TextFlag("name, n", "GEOCLUSTER_APIKEY_ARG_NAME"),
                        SwitchFlag("json", "GEOCLUSTER_APIKEY_ARG_JSON"),
                    });
}

void GeoClusterApikey::Run(const sdk::cli::CommandLine&) {
  // Showing the key is this command's whole purpose: the person copies it to the origin.
  ShowFetched(ui_, api_.GetGeoClusterApiKey(settings_.Name, settings_.Json), settings_.Json,
              [this](const models::GeoClusterApiKeyResp& key) {
                // The success text takes its CLI name from the context's cloud name, not from a
                // flag. The name, the address and the key are its arguments, in that order.
                ui_.Say(T("GEOCLUSTER_APIKEY_SUCCESS", {{"CLI", CLINameFor(context_.CloudName())}}),
                        key.Name, key.ApiAddress, key.ApiKey);
              });
}

}  // namespace orvel
