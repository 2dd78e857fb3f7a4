// `ov cluster-config`: shows or changes the cluster-wide broker configuration.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `cluster-config` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetClusterConfigCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
