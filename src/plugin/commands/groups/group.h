// `ov group`: shows one consumer group with its offsets and lag.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `group` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGroupCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
