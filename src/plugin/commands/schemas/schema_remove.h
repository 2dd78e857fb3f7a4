// `ov schema-remove`: removes a schema from the registry.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `schema-remove` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetSchemaRemoveCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
