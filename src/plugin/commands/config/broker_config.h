// `ov broker-config`: shows or changes the configuration of one broker.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `broker-config` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetBrokerConfigCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
