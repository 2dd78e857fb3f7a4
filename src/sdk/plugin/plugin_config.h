// The plug-in's persistent settings: one JSON object in the plug-in directory.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace sdk::plugin {

class PluginConfig {
 public:
  bool Exists(std::string_view key);
  // A string as is, a boolean as "true"/"false", a number in its shortest decimal form.
  Expected<std::string> GetString(std::string_view key);
  // Rewrites the whole file atomically (owner-only permissions).
  Status Set(std::string_view key, nlohmann::json value);
};

}  // namespace sdk::plugin
