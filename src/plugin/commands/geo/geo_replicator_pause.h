// `ov geo-replicator-pause`: pauses a geo-replicator.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `geo-replicator-pause` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoReplicatorPauseCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
