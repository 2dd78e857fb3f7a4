// `ov topic-update`: sets or resets configuration entries of a topic.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `topic-update` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicUpdateCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
