// `ov groups`: lists the consumer groups.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `groups` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetGroupsCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
