/*
 * Keeps configuration as JSON objects in files. LoadJsonObject creates a missing directory and
 * file; otherwise ReadJsonObject reads the text, parses it and checks that the top level is an
 * object. WriteJson serialises a value and passes the text to the atomic writer.
 */
#include "sdk/configuration/json_file.h"

#include <nlohmann/json.hpp>

#include "sdk/files/files.h"
#include "sdk/json/json.h"

namespace sdk::configuration {

namespace fs = std::filesystem;

namespace {

Expected<nlohmann::ordered_json> ParseJson(const std::string& text, const fs::path& path) {
  try {
    // Parse failures come back as an Error instead of escaping, with the library's message after
    // the path.
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return Error{"invalid JSON in " + path.string() + ": " + json::ParseErrorText(e)};
  }
}

}  // namespace

Expected<nlohmann::ordered_json> ReadJsonObject(const fs::path& path) {
  auto text = files::ReadFile(path);
  if (!text) return text.error();
  auto value = ParseJson(*text, path);
  if (value && !value->is_object()) {
    return Error{"invalid JSON in " + path.string() + ": not an object"};
  }
  return value;
}

Expected<nlohmann::ordered_json> LoadJsonObject(const fs::path& path,
                                                const nlohmann::ordered_json& initial) {
  if (auto err = files::EnsureDir(path.parent_path())) return *err;
  std::error_code ec;
  // When exists itself fails, control falls through to reading, whose error names the cause,
  // instead of overwriting a file that could not be checked.
  if (!fs::exists(path, ec) && !ec) {
    if (auto err = WriteJson(path, initial)) return *err;
    return initial;
  }
  return ReadJsonObject(path);
}

Status WriteJson(const fs::path& path, const nlohmann::ordered_json& value) {
  // Invalid UTF-8 in a value must not abort the write; it is stored as U+FFFD.
  return files::WriteAtomic(path,
                            value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace sdk::configuration
