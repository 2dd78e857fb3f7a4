// `ov entity-config`: shows or changes the quotas of a client ID or user principal.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `entity-config` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetEntityConfigCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
