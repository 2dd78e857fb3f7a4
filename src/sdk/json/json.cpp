#include "sdk/json/json.h"

#include <cctype>

#include <fmt/format.h>

namespace sdk::json {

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

}  // namespace sdk::json
