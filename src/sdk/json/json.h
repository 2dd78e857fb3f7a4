// JSON conventions of the REST stack: compact output with "<", ">" and "&" escaped. Records
// are read and written through their field tables (record.h).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace sdk::json {

// Compact text in member order; "<", ">" and "&" become \u003c, \u003e and \u0026 so the
// text can sit inside HTML unchanged.
std::string EncodeJSON(const nlohmann::ordered_json& value);

Expected<nlohmann::json> ParseJSON(std::string_view text);

}  // namespace sdk::json
