// JSON conventions of the REST stack: compact output with "<", ">" and "&" escaped, and
// records read from objects whose keys match field names without regard to letter case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace sdk::json {

// Compact text in member order; "<", ">" and "&" become \u003c, \u003e and \u0026 so the
// text can sit inside HTML unchanged.
std::string EncodeJSON(const nlohmann::ordered_json& value);

// Appends `text` as a JSON string, escaped exactly as EncodeJSON escapes it, for records
// written field by field.
void AppendString(std::string& out, std::string_view text);

Expected<nlohmann::json> ParseJSON(std::string_view text);

// The member named `key`: an exact match first, else the first whose name differs only in case.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view key);

// Decoding of field values; null leaves the field unchanged.
Status Decode(const nlohmann::json& value, std::string& out);
Status Decode(const nlohmann::json& value, std::int64_t& out);
Status Decode(const nlohmann::json& value, bool& out);

template <class T>
Status Decode(const nlohmann::json& value, std::vector<T>& out) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_array())
    return Error{"json: cannot decode " + std::string(value.type_name()) + " into a list"};
  out.clear();
  for (const auto& item : value) {
    T element{};
    if (auto err = Decode(item, element)) return err;
    out.push_back(std::move(element));
  }
  return std::nullopt;
}

// Reads the members of one object into fields; unknown members are ignored and missing
// ones leave their field as it was. The first failure is kept.
class Fields {
 public:
  explicit Fields(const nlohmann::json& object);

  template <class T>
  Fields& Read(std::string_view key, T& field) {
    if (status_ || object_ == nullptr) return *this;
    if (const nlohmann::json* member = FindMember(*object_, key)) {
      if (auto err = Decode(*member, field)) {
        status_ = Error{"json: field \"" + std::string(key) + "\": " + err->message};
      }
    }
    return *this;
  }

  Status status() const { return status_; }

 private:
  const nlohmann::json* object_ = nullptr;
  Status status_;
};

}  // namespace sdk::json
