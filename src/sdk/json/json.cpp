#include "sdk/json/json.h"

#include <cctype>

#include <fmt/format.h>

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

// Well-formed UTF-8: no stray continuation bytes, cut or overlong sequences, surrogates, or
// code points past U+10FFFF.
bool IsUTF8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
      length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3;
      if (c == 0xe0) low = 0xa0;
      if (c == 0xed) high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4;
      if (c == 0xf0) low = 0x90;
      if (c == 0xf4) high = 0x8f;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  // Text that is not UTF-8 is rare: the encoder's own replacement rules handle it.
  if (!IsUTF8(text)) {
    out += EncodeJSON(nlohmann::ordered_json(std::string(text)));
    return;
  }
  out += '"';
  auto plain = [](unsigned char c) {
    return c >= 0x20 && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
  };
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = i;
    while (run < text.size() && plain(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text, i, run - i);
    if (run == text.size()) break;
    switch (char c = text[run]) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
    }
    i = run + 1;
  }
  out += '"';
}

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
    return Error{e.what()};
  }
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
