// The plug-in log of the commands that take `--trace` (schemas, certificates, connectors).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugin/config/config.h"
#include "sdk/cli/cli.h"

namespace orvel {

// Starts the plug-in log for this run: the level of `--trace`, `module` as the tag of its
// lines, and the "Trace start" line showing the options named in `flags` (long names) with
// the values the command runs with.
void SetUpTrace(const sdk::cli::CommandLine& cli, const config::Config& settings,
                std::string_view module, const std::vector<std::string>& flags);

}  // namespace orvel
