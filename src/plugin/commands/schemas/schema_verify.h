// `ov schema-verify`: verifies a schema without adding it to the registry.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `schema-verify` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetSchemaVerifyCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
