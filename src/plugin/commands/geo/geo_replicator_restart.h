// `ov geo-replicator-restart`: restarts a geo-replicator.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `geo-replicator-restart` (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::Command GetGeoReplicatorRestartCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
