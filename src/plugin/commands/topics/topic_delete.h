// `ov topic-delete`: deletes a topic.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `topic-delete` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicDeleteCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
