// Steps the geo-replication commands share: their required-flag checks and the geo-replicator
// table.
#pragma once

#include <string>
#include <string_view>

#include "plugin/config/config.h"
#include "plugin/models/geo.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// False after printing the usage failure `requiredId` when `value` is empty.
bool FlagGiven(sdk::terminal::UI& ui, const std::string& value, std::string_view requiredId);

// The destination and the name that address one geo-replicator, checked in that order.
bool GeoReplicatorGiven(sdk::terminal::UI& ui, const config::Config& settings);

// One row per geo-replicator, in the order given; the header alone for none.
void PrintGeoReplicators(sdk::terminal::UI& ui, const models::GeoReplicators& replicators);

}  // namespace orvel
