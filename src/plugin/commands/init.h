// `ov init`: connects the plug-in to an Orvel instance or release.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `init` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetInitCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
