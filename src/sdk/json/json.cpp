#include "sdk/json/json.h"

namespace sdk::json {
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
