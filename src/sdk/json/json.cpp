#include "sdk/json/json.h"

#include <cctype>

namespace sdk::json {
namespace {

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

Error TypeError(const nlohmann::json& value, std::string_view want) {
  return Error{"json: cannot decode " + std::string(value.type_name()) + " into " +
               std::string(want)};
}

}  // namespace

std::string EncodeJSON(const nlohmann::ordered_json& value) {
  // Invalid UTF-8 in a text becomes U+FFFD rather than failing the whole request.
  std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // These three characters only ever occur inside strings in JSON text.
  std::size_t special = text.find_first_of("<>&");
  if (special == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t done = 0;
  for (; special != std::string::npos; special = text.find_first_of("<>&", done)) {
    out.append(text, done, special - done);
    out += text[special] == '<' ? "\\u003c" : text[special] == '>' ? "\\u003e" : "\\u0026";
    done = special + 1;
  }
  out.append(text, done);
  return out;
}

Expected<nlohmann::json> ParseJSON(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return Error{ParseErrorText(e)};
  }
}

std::string ParseErrorText(const nlohmann::json::exception& e) {
  std::string what = e.what();
  if (auto end = what.find("] "); what.starts_with("[json.") && end != std::string::npos) {
    what.erase(0, end + 2);
  }
  // Everything after the quote may be read input: "last read: '...'" of a syntax error,
  // "number overflow parsing '...'" of a number too large.
  for (std::string_view quoting : {"; last read: '", " parsing '"}) {
    if (auto cut = what.find(quoting); cut != std::string::npos) what.erase(cut);
  }
  return what;
}

const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto exact = object.find(key);
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualFold(it.key(), key)) return &*it;
  }
  return nullptr;
}

Status Decode(const nlohmann::json& value, std::string& out) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) return TypeError(value, "a text");
  out = value.get<std::string>();
  return std::nullopt;
}

Status Decode(const nlohmann::json& value, std::int64_t& out) {
  if (value.is_null()) return std::nullopt;
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    out = value.get<std::int64_t>();
  } else if (value.is_number_unsigned() &&
             value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
    out = static_cast<std::int64_t>(value.get<std::uint64_t>());
  } else {
    return TypeError(value, "an integer");
  }
  return std::nullopt;
}

Status Decode(const nlohmann::json& value, bool& out) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_boolean()) return TypeError(value, "a flag");
  out = value.get<bool>();
  return std::nullopt;
}

Fields::Fields(const nlohmann::json& object) {
  if (object.is_object()) {
    object_ = &object;
  } else if (!object.is_null()) {
    status_ = TypeError(object, "a record");
  }
}

}  // namespace sdk::json
