// The plug-in's persistent settings: one JSON object in the plug-in directory.
#pragma once

#include <filesystem>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/configuration/core_config.h"
#include "sdk/error.h"

namespace sdk::plugin {

class PluginConfig {
 public:
  // `onError` receives a failure to read `path`; the settings then look empty.
  PluginConfig(std::filesystem::path path, configuration::ErrorHandler onError);
  ~PluginConfig();
  PluginConfig(const PluginConfig&) = delete;
  PluginConfig& operator=(const PluginConfig&) = delete;

  bool Exists(std::string_view key);
  // A string as is, a boolean as "true"/"false", a number in its shortest decimal form;
  // "" for a missing key. Objects and arrays are an error.
  Expected<std::string> GetString(std::string_view key);
  // Rewrites the whole file atomically (owner-only permissions).
  Status Set(std::string_view key, nlohmann::json value);
  // Sets every key of the object `entries`, in its order, with one such write.
  Status Set(const nlohmann::ordered_json& entries);

 private:
  void EnsureLoaded();

  std::filesystem::path path_;
  configuration::ErrorHandler onError_;
  std::shared_mutex mu_;
  bool loaded_ = false;
  bool readable_ = false;  // the file's content is known, so rewriting it loses nothing
  Status loadError_;
  // Held apart so that only this class's own file compiles the JSON library.
  std::unique_ptr<nlohmann::ordered_json> values_;
};

}  // namespace sdk::plugin
