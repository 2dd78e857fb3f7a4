// `ov geo-clusters`: lists the geo-replication destination clusters.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `geo-clusters` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGeoClustersCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
