// `ov geo-cluster-add`: adds a geo-replication destination cluster.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `geo-cluster-add` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoClusterAddCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
