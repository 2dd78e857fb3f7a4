// `ov group-delete`: deletes a consumer group.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `group-delete` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGroupDeleteCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
