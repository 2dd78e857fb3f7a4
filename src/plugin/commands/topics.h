// `ov topics`: lists the topics.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `topics` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicsCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
