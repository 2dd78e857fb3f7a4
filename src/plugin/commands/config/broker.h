// `ov broker`: shows one broker.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `broker` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetBrokerCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
