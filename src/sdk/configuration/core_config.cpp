/*
 * Maps a fixed table of JSON keys onto the members of CoreConfig::Values and loads the file
 * lazily, once, on first access. Getters then read values_ under a shared lock. The raw object is
 * kept beside the decoded values, so writing the token pair back keeps keys this code does not
 * know. Failures go to the error handler, and the callers see empty values.
 */
#include "sdk/configuration/core_config.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/configuration/json_file.h"

namespace sdk::configuration {
namespace {

namespace fs = std::filesystem;
using Values = CoreConfig::Values;
using Field = std::variant<std::string Values::*, std::int64_t Values::*, bool Values::*>;

// One table entry: the JSON key and the Values member it fills; which alternative the variant
// holds decides the JSON type expected.
struct Key {
  const char* name;
  Field field;
};

// The keys the plug-in reads; a new file is created holding them with empty values.
const Key kKeys[] = {
    {"CloudName", &Values::cloudName},
    {"IAMToken", &Values::iamToken},
    {"IAMRefreshToken", &Values::iamRefreshToken},
    {"IAMEndpoint", &Values::iamEndpoint},
    {"APIEndpoint", &Values::apiEndpoint},
    {"SDKVersion", &Values::sdkVersion},
    {"Locale", &Values::locale},
    {"Trace", &Values::trace},
    {"HTTPTimeout", &Values::httpTimeout},
    {"SSLDisabled", &Values::sslDisabled},
};

Error TypeError(const fs::path& path, std::string_view key, std::string_view expected,
                const nlohmann::ordered_json& got) {
  return Error{path.string() + ": value of key '" + std::string(key) + "' is " + got.type_name() +
               ", expected " + std::string(expected)};
}

nlohmann::ordered_json DefaultContent() {
  Values empty;
  auto content = nlohmann::ordered_json::object();
  for (const Key& key : kKeys) {
    // Defaults come from a default-constructed Values, so strings are written as "", HTTPTimeout
    // as 0 and SSLDisabled as false.
    std::visit([&](auto field) { content[key.name] = empty.*field; }, key.field);
  }
  return content;
}

// Null values leave a field empty, as if the key were absent.
Status Decode(const nlohmann::ordered_json& raw, const fs::path& path, Values& out) {
  for (const Key& key : kKeys) {
    auto it = raw.find(key.name);
    if (it == raw.end() || it->is_null()) continue;
    Status status;
    // The member's type picks the accepted JSON type, so a float for HTTPTimeout is refused.
    // Decoding stops at the first bad key, and Load then discards the partly filled Values.
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(out.*field)>;
          if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) status = TypeError(path, key.name, "string", *it);
          } else if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) status = TypeError(path, key.name, "boolean", *it);
          } else {
            if (!it->is_number_integer()) status = TypeError(path, key.name, "integer", *it);
          }
          if (!status) out.*field = it->template get<T>();
        },
        key.field);
    if (status) return status;
  }
  return std::nullopt;
}

// A part that is absent or not wholly a number counts as 0, so "0.1.x" compares like "0.1.0".
int VersionPart(const std::vector<std::string_view>& parts, size_t i) {
  if (i >= parts.size()) return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), n);
  return ec == std::errc() && end == parts[i].data() + parts[i].size() ? n : 0;
}

// "0.1.1" splits into "0", "1" and "1"; an empty string gives one empty part, and "1." ends with
// an empty part.
std::vector<std::string_view> SplitDots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  auto pa = SplitDots(a), pb = SplitDots(b);
  // Runs to the longer list, so "0.1" and "0.1.0" compare equal.
  for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    int x = VersionPart(pa, i), y = VersionPart(pb, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

CoreConfig::CoreConfig(fs::path path, ErrorHandler onError)
    : path_(std::move(path)),
      onError_(std::move(onError)),
      raw_(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {}

CoreConfig::~CoreConfig() = default;

void CoreConfig::EnsureLoaded() {
  Status err;
  {
    std::unique_lock lock(mu_);
    if (loaded_) return;
    // Set before loading, so a failed load is never retried: later reads get empty values without
    // the error being reported again.
    loaded_ = true;
    err = Load();
  }
  // Outside the lock: a handler may well read the configuration again.
  if (err) onError_(*err);
}

Status CoreConfig::Load() {
  // A missing file is created holding every key with an empty value.
  auto raw = LoadJsonObject(path_, DefaultContent());
  if (!raw) return raw.error();
  Values values;
  // Nothing is stored unless the whole file decodes, so values_ and readable_ are left as they
  // were on error.
  if (auto err = Decode(*raw, path_, values)) return err;
  *raw_ = std::move(*raw);
  values_ = std::move(values);
  readable_ = true;
  return std::nullopt;
}

template <class T>
T CoreConfig::Read(T Values::*field) {
  EnsureLoaded();
  std::shared_lock lock(mu_);
  return values_.*field;
}

void CoreConfig::SetIAMTokens(const std::string& token, const std::string& refreshToken) {
  EnsureLoaded();
  Status err;
  {
    std::unique_lock lock(mu_);
    // The in-memory pair changes even when the write below is refused or fails.
    values_.iamToken = token;
    values_.iamRefreshToken = refreshToken;
    (*raw_)["IAMToken"] = token;
    (*raw_)["IAMRefreshToken"] = refreshToken;
    // Writing back a file whose content was never read would wipe the host's other keys.
    err = readable_ ? WriteJson(path_, *raw_)
                    : Error{"not writing " + path_.string() + ": its content could not be read"};
  }
  if (err) onError_(*err);
}

std::string CoreConfig::CloudName() { return Read(&Values::cloudName); }
std::string CoreConfig::IAMToken() { return Read(&Values::iamToken); }
std::string CoreConfig::IAMRefreshToken() { return Read(&Values::iamRefreshToken); }
std::string CoreConfig::IAMEndpoint() { return Read(&Values::iamEndpoint); }
std::string CoreConfig::Locale() { return Read(&Values::locale); }
std::string CoreConfig::Trace() { return Read(&Values::trace); }
std::int64_t CoreConfig::HTTPTimeout() { return Read(&Values::httpTimeout); }
bool CoreConfig::SSLDisabled() { return Read(&Values::sslDisabled); }

std::string CoreConfig::APIEndpoint() {
  // An empty or non-numeric SDKVersion compares as 0, so it falls back to the older file. "0.1.1"
  // or newer uses this file's own key.
  if (CompareVersions(Read(&Values::sdkVersion), "0.1.1") >= 0) {
    return Read(&Values::apiEndpoint);
  }
  fs::path older = path_.parent_path() / ".cf" / "config.json";
  // Creates the older file with an empty Target when it is missing.
  auto raw = LoadJsonObject(older, {{"Target", ""}});
  if (!raw) {
    onError_(raw.error());
    return "";
  }
  auto target = raw->find("Target");
  // An absent or null Target is not an error; the endpoint is simply empty.
  if (target == raw->end() || target->is_null()) return "";
  if (!target->is_string()) {
    onError_(TypeError(older, "Target", "string", *target));
    return "";
  }
  return target->get<std::string>();
}

}  // namespace sdk::configuration
