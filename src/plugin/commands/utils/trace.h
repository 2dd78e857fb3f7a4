// The plug-in log set-up of the commands that take `--trace` (schemas, certificates,
// connectors).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/cli/cli.h"

namespace orvel {

// A flag's name and its value as the "Trace start" line shows it ("true"/"false" for switches).
using TracedFlag = std::pair<std::string, std::string>;

// Names `command` to the plug-in log, sets its level from `level` (the `--trace` value) and
// writes the "Trace start" line with `flags`, marking those not given on `cli` as defaults.
void StartTrace(const sdk::cli::CommandLine& cli, std::string_view command, std::string_view level,
                const std::vector<TracedFlag>& flags);

// "true" or "false", as switches are shown in the log.
const char* FlagText(bool value);

}  // namespace orvel
