// `ov cluster`: shows the cluster and its brokers.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `cluster` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetClusterCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
