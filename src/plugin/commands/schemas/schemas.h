// `ov schemas`: lists the schemas of the registry.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `schemas` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetSchemasCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
