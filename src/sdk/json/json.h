// JSON as the plug-in writes it: compact, keys in record order, and "<", ">", "&" escaped
// as \u003c, \u003e, \u0026 so that the text is safe to embed anywhere.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sdk::json {

std::string Marshal(const nlohmann::ordered_json& value);

}  // namespace sdk::json
