// `ov geo-replicator-delete`: deletes a geo-replicator.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `geo-replicator-delete` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoReplicatorDeleteCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
