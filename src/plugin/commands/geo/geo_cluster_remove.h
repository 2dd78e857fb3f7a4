// `ov geo-cluster-remove`: removes a geo-replication destination cluster.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `geo-cluster-remove` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoClusterRemoveCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
