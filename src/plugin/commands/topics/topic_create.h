// `ov topic-create`: creates a topic.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `topic-create` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicCreateCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
