// `ov group-reset`: resets the committed offsets of a consumer group.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `group-reset` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGroupResetCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
