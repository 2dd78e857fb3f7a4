// `ov topic-delete-records`: deletes records of a topic below given offsets.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `topic-delete-records` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicDeleteRecordsCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
