/*
 * Keeps the plug-in's settings as one JSON object, loaded from the file on first use and rewritten
 * whole on each Set. A shared mutex guards the loaded flag and the values: lookups take it shared,
 * while loading and writing take it exclusive. A failed load leaves the object empty and marks it
 * unreadable, so reads see nothing and Set refuses to write.
 */
#include "sdk/plugin/plugin_config.h"

#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "sdk/configuration/json_file.h"
#include "sdk/i18n/i18n.h"
#include "sdk/text/sprintf.h"

namespace sdk::plugin {

PluginConfig::PluginConfig(std::filesystem::path path, configuration::ErrorHandler onError)
    : path_(std::move(path)),
      onError_(std::move(onError)),
      values_(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {}

PluginConfig::~PluginConfig() = default;

void PluginConfig::EnsureLoaded() {
  Status err;
  {
    std::unique_lock lock(mu_);
    if (loaded_) return;
    // Set before the read, so a failing file is read once and its error reported once, whichever
    // method came first.
    loaded_ = true;
    auto loaded = configuration::LoadJsonObject(path_, nlohmann::ordered_json::object());
    if (loaded) {
      *values_ = std::move(*loaded);
      readable_ = true;
    } else {
      err = loadError_ = loaded.error();
    }
  }
  // The handler runs after the lock is released, so a handler that calls back into this object
  // does not deadlock on mu_.
  if (err) onError_(*err);
}

bool PluginConfig::Exists(std::string_view key) {
  EnsureLoaded();
  std::shared_lock lock(mu_);
  return values_->contains(key);
}

Expected<std::string> PluginConfig::GetString(std::string_view key) {
  EnsureLoaded();
  std::shared_lock lock(mu_);
  auto it = values_->find(key);
  // A missing key and a null value both give an empty string rather than an error.
  if (it == values_->end() || it->is_null()) return std::string();
  switch (it->type()) {
    case nlohmann::json::value_t::string:
      return it->get<std::string>();
    case nlohmann::json::value_t::boolean:
      return std::string(it->get<bool>() ? "true" : "false");
    case nlohmann::json::value_t::number_integer:
      return std::to_string(it->get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(it->get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return fmt::format("{}", it->get<double>());  // shortest form that reads back the same
    default:
      return Error{text::Sprintf(
          "plugin config: invalid type of value for key '%s', expected type %s, but got %s",
          {text::ToPrintfArgument(key), text::ToPrintfArgument("string"),
           text::ToPrintfArgument(it->type_name())})};
  }
}

Status PluginConfig::Set(std::string_view key, nlohmann::json value) {
  return Set(nlohmann::ordered_json{{key, std::move(value)}});
}

Status PluginConfig::Set(const nlohmann::ordered_json& entries) {
  EnsureLoaded();
  std::unique_lock lock(mu_);
  Status err;
  if (!readable_) {
    // Rewriting a file whose content was never read would throw away what it holds.
    err = loadError_;
  } else {
    // Changes go into a copy, and the stored values take it only once the write succeeds, so a
    // failed write leaves memory matching the file.
    nlohmann::ordered_json next = *values_;
    for (const auto& [key, value] : entries.items()) next[key] = value;
    err = configuration::WriteJson(path_, next);
    if (!err) *values_ = std::move(next);
  }
  if (err) return Error{sdk::i18n::T("Unable to save plugin config: ") + err->message};
  return std::nullopt;
}

}  // namespace sdk::plugin
