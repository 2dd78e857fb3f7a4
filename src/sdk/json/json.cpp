/*
 * Writes JSON in the REST stack's form and wraps nlohmann parsing. Strings go out through
 * AppendString, which first checks UTF-8 with UTF8Prefix and, only if that fails, lets the library
 * replace bad bytes before escaping. Parse failures come back as Expected errors, their text
 * trimmed by ParseErrorText.
 */
#include "sdk/json/json.h"

#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace sdk::json {

std::size_t UTF8Prefix(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // Limits on the second byte rule out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xbf;  // range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
      length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3;
      // E0 80 80 is an overlong form of U+0000: its second byte is below A0, so the prefix ends
      // before E0.
      if (c == 0xe0) low = 0xa0;
      if (c == 0xed) high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4;
      if (c == 0xf0) low = 0x90;
      if (c == 0xf4) high = 0x8f;
    } else {
      return i;
    }
    // This check comes before any byte past `i` is read, so a sequence cut off at the end stops
    // the prefix without reading past the text.
    if (i + length > text.size()) return i;
    auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return i;
    for (std::size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return i;
    }
    i += length;
  }
  return i;
}

bool IsUTF8(std::string_view text) { return UTF8Prefix(text) == text.size(); }

void AppendString(std::string& out, std::string_view text) {
  // Text that is not UTF-8 is rare: the library's replacement rules make it so (invalid
  // bytes become U+FFFD), then it is escaped as any other text.
  if (!IsUTF8(text)) {
    // Dumping with error_handler_t::replace turns each bad byte into U+FFFD. Parsing the result
    // gives valid UTF-8, so the recursive call takes the escaping path once.
    const std::string replaced =
        nlohmann::ordered_json(std::string(text))
            .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const nlohmann::ordered_json valid = nlohmann::ordered_json::parse(replaced);
    return AppendString(out, valid.get_ref<const std::string&>());
  }
  out += '"';
  // Bytes of 0x80 and above count as plain, so multibyte characters are copied as they are.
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

void AppendNumberText(std::string& out, const std::string& text) {
  // Parsing with exceptions off gives a discarded value on bad input. So "12" is written as 12,
  // while "abc" is written as "abc" in quotes.
  const auto number = nlohmann::json::parse(text, nullptr, false);
  if (number.is_number()) {
    out += number.dump();
  } else {
    AppendString(out, text);
  }
}

void AppendDouble(std::string& out, double value) { out += nlohmann::json(value).dump(); }

Expected<nlohmann::json> ParseJSON(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return Error{ParseErrorText(e)};
  }
}

Status CheckJSON(std::string_view text) {
  if (auto parsed = ParseJSON(text); !parsed) return parsed.error();
  return std::nullopt;
}

std::string ParseErrorText(const std::exception& e) {
  std::string what = e.what();
  if (auto end = what.find("] "); what.starts_with("[json.") && end != std::string::npos) {
    what.erase(0, end + 2);
  }
  // Everything after the quote may be read input: "last read: '...'" of a syntax error,
  // "number overflow parsing '...'" of a number too large.
  for (std::string_view quoting : {"; last read: '", " parsing '"}) {
    // Everything from the quoting phrase onward is cut, along with the input it shows.
    if (auto cut = what.find(quoting); cut != std::string::npos) what.erase(cut);
  }
  return what;
}

}  // namespace sdk::json
