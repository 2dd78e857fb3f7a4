// What the cluster, broker and configuration commands share: the broker they act on and the
// table of configuration entries.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "plugin/api/client.h"
#include "plugin/config/config.h"
#include "plugin/models/common.h"
#include "sdk/cli/cli.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// The broker ID from `--broker` or the first positional argument; when there is none, or it
// is not a number of 0 or more, it prints the "required" failure and gives nothing.
std::optional<std::int64_t> RequireBrokerId(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli,
                                            const config::Config& settings);

// The entries of --config (to reset, with --default), any key; on a malformed option it
// prints the parsing failure and gives nothing.
std::optional<api::ConfigMap> ParseConfigOptions(sdk::terminal::UI& ui,
                                                 const config::Config& settings);

// Prints configuration entries in the order given: Name, Value, Sensitive?; when `verbose`
// Name, Value, Source, Default?, Sensitive?, Read-only?. With `markDefaults` an entry at its
// default value shows "<default>" in place of its value.
void PrintConfigTable(sdk::terminal::UI& ui, const std::vector<models::ConfigDetail>& configs,
                      bool verbose = false, bool markDefaults = false);

}  // namespace orvel
