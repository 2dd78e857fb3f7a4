// `ov topic-partitions-set`: sets the partition count of a topic.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `topic-partitions-set` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::Command GetTopicPartitionSetCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
