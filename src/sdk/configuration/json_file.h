// JSON objects kept in files the plug-in reads and rewrites.
#pragma once

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "sdk/error.h"

namespace sdk::configuration {

// Reads the JSON object stored in `path`, creating the directory (0700) when missing. A
// missing file is first created holding `initial`. Unreadable files, invalid JSON and JSON
// that is not an object are errors, and the file is left as it is.
Expected<nlohmann::ordered_json> LoadJsonObject(const std::filesystem::path& path,
                                                const nlohmann::ordered_json& initial);

// Replaces `path` atomically with `value` indented by two spaces, owner read/write only.
Status WriteJson(const std::filesystem::path& path, const nlohmann::ordered_json& value);

// Reads the JSON object stored in `path`; the error names the path.
Expected<nlohmann::ordered_json> ReadJsonObject(const std::filesystem::path& path);

}  // namespace sdk::configuration
