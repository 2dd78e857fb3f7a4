// Flags shared by the schema commands that read a schema definition.
#pragma once

#include <vector>

#include "sdk/cli/cli.h"

namespace orvel {

// `--create`, `--name`, `--version`, `--file` and `--trace`, in this order.
std::vector<sdk::cli::FlagDefinition> SchemaDefinitionFlags();

}  // namespace orvel
