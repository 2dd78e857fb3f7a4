// `ov geo-replicator-create`: creates a geo-replicator to a destination cluster.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `geo-replicator-create` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoReplicatorCreateCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
