#include "sdk/json/json.h"

namespace sdk::json {

std::string Marshal(const nlohmann::ordered_json& value) {
  // Outside strings compact JSON holds none of these characters, so escaping the whole
  // text only touches string contents.
  std::string text = value.dump();
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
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
        out += c;
    }
  }
  return out;
}

}  // namespace sdk::json
