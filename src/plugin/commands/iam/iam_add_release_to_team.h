// `ov iam-add-release-to-team`: adds an Orvel release to an IAM team.
#pragma once

#include <string_view>

#include "sdk/cli/cli.h"

namespace orvel {

// The definition of `iam-add-release-to-team` (texts, flags, availability) for the mode of
// `cliName`.
sdk::cli::Command GetIamAddReleaseToTeamCommand(std::string_view ns, std::string_view cliName);

}  // namespace orvel
