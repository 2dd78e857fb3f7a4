// `ov schema-add`: adds a schema to the registry.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `schema-add` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetSchemaAddCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
